// quarvel-cli scan over folder trees: --recursive, OpenRCT2's own object files beside DAT
// files, the fields that tell them apart, and the clashes of a whole tree.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kit/ObjectFileBuilder.h"
#include "objfile/ObjectFile.h"
#include "objfile/Verify.h"
#include "OpenRct2SampleRows.h"
#include "kit/SmallObjects.h"
#include "kit/TestSystem.h"

using namespace quarvel;

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

json ScanJson(const std::vector<std::string>& args, ProgramRun* run = nullptr) {
  std::vector<std::string> all{"scan", "--format", "json"};
  all.insert(all.end(), args.begin(), args.end());
  ProgramRun done = RunProgram(QUARVEL_CLI_PATH, all);
  EXPECT_FALSE(done.timedOut);
  json document = json::parse(done.out, nullptr, false);
  EXPECT_FALSE(document.is_discarded()) << "not JSON: " << done.out << done.err;
  if (run != nullptr) *run = done;
  return document;
}

// A row's path below `top`, with '/' between names.
std::string Below(const fs::path& top, const json& row) {
  return fs::path(row["path"].get<std::string>()).lexically_relative(top).generic_string();
}

std::vector<std::string> RowPaths(const fs::path& top, const json& document) {
  std::vector<std::string> paths;
  for (const json& row : document["rows"]) paths.push_back(Below(top, row));
  std::sort(paths.begin(), paths.end());
  return paths;
}

// A JSON object OpenRCT2 takes as an object (whatever it says of it).
const std::string kObjectJson = R"({"id": "x.ride.test", "objectType": "ride", "version": "1.0.0"})";

void WriteBytes(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// DAT files at several depths (one object twice), an object folder, a .parkobj, and a
// file that is no object.
void WriteMixedTree(const fs::path& top) {
  fs::create_directories(top / "sub" / ".hidden");
  WriteFileBytes(top / "ONE.DAT", SmallObjectFile("ONE", 1));
  WriteFileBytes(top / "sub" / "ONE.DAT", SmallObjectFile("ONE", 1));
  WriteFileBytes(top / "sub" / ".hidden" / "TWO.dat", SmallObjectFile("TWO", 2));
  WriteBytes(top / "own.PARKOBJ", "PK");
  WriteBytes(top / "sub" / "obj" / "object.json", kObjectJson);
  WriteBytes(top / "sub" / "obj" / "images" / "0.png", "png");
  WriteBytes(top / "notes.txt", "text");
}

TEST(CliRecursiveScan, ListsEveryObjectFileOfTheTreeOnceWithItsFormat) {
  TempFolder temp;
  const fs::path top = temp.Path() / "object";
  WriteMixedTree(top);

  // Without --recursive the folder's own files, its OpenRCT2 files among them.
  EXPECT_EQ(RowPaths(top, ScanJson({top.string()})), (std::vector<std::string>{"ONE.DAT", "own.PARKOBJ"}));

  const json document = ScanJson({"--recursive", top.string()});
  EXPECT_EQ(RowPaths(top, document), (std::vector<std::string>{"ONE.DAT", "own.PARKOBJ", "sub/.hidden/TWO.dat",
                                                                "sub/ONE.DAT", "sub/obj/object.json"}));
  std::map<std::string, json> byPath;
  for (const json& row : document["rows"]) byPath[Below(top, row)] = row;

  // What applies to each format, and what does not (null).
  struct FieldCase {
    const char* path;
    const char* format;
  };
  const FieldCase kCases[] = {
      {"ONE.DAT", "dat"}, {"sub/.hidden/TWO.dat", "dat"}, {"own.PARKOBJ", "parkobj"}, {"sub/obj/object.json", "json"}};
  for (const FieldCase& c : kCases) {
    const json& row = byPath[c.path];
    EXPECT_EQ(row["format"], c.format) << c.path;
    const bool dat = std::string(c.format) == "dat";
    for (const char* field : {"identifier", "version", "authors"})
      EXPECT_EQ(row[field].is_null(), dat) << c.path << " " << field;
    EXPECT_EQ(row["imageDirectoryOffset"].is_null(), !dat) << c.path;
    if (dat) {
      EXPECT_TRUE(row["name"].is_string()) << c.path;
      EXPECT_TRUE(row["checksum"].is_string()) << c.path;
    } else if (row["name"].is_string()) {
      EXPECT_TRUE(row["checksum"].is_string()) << c.path << ": a DAT name comes with its checksum";
    } else {
      EXPECT_TRUE(row["checksum"].is_null()) << c.path;
    }
  }
  // One object in two folders of one tree: duplicates, each naming the other by its path.
  EXPECT_EQ(byPath["ONE.DAT"]["details"], "Duplicate of " + (fs::path("sub") / "ONE.DAT").string());
  EXPECT_EQ(byPath["sub/ONE.DAT"]["details"], "Duplicate of ONE.DAT");
  EXPECT_EQ(byPath["sub/.hidden/TWO.dat"]["details"], "");
  // Without --recursive the folders' rows clash only within their folders.
  const json flat = ScanJson({top.string(), (top / "sub").string()});
  for (const json& row : flat["rows"])
    if (row["format"] == "dat") {
      EXPECT_EQ(row["details"], "") << Below(top, row);
    }

  // The TSV form has the same fields, empty where they do not apply.
  const ProgramRun tsv = RunProgram(QUARVEL_CLI_PATH, {"scan", "--recursive", "--format", "tsv", top.string()});
  const std::string header = tsv.out.substr(0, tsv.out.find('\n'));
  EXPECT_NE(header.find("\tstringText\tformat\tidentifier\tversion\tauthors"), std::string::npos) << header;
  for (const std::string& line : {std::string("dat\t\t\t"), std::string("json\t")})
    EXPECT_NE(tsv.out.find(line), std::string::npos) << line << " in " << tsv.out;

  // The table names an ambiguous file by its path below the folder, others by their names.
  const ProgramRun table = RunProgram(QUARVEL_CLI_PATH, {"scan", "--recursive", top.string()});
  const std::string sub = (fs::path("sub") / "ONE.DAT").string();
  EXPECT_NE(table.out.find("  " + sub + "  "), std::string::npos) << table.out;
  EXPECT_NE(table.out.find("  ONE.DAT  "), std::string::npos) << table.out;
  EXPECT_NE(table.out.find("  TWO.dat  "), std::string::npos) << table.out;
  EXPECT_EQ(table.out.find(".hidden"), std::string::npos) << "TWO.dat alone is clear: " << table.out;
}

TEST(CliRecursiveScan, AFolderWhoseSubfoldersAloneHoldObjectsIsNamedWithTheAdvice) {
  TempFolder temp;
  WriteFileBytes(temp.Path() / "readme.txt", std::vector<uint8_t>{'h'});
  fs::create_directories(temp.Path() / "deep" / "er");
  WriteFileBytes(temp.Path() / "deep" / "er" / "ONE.DAT", SmallObjectFile("ONE", 1));
  fs::create_directories(temp.Path() / "empty" / "sub");

  ProgramRun run;
  const json flat = ScanJson({temp.Path().string(), (temp.Path() / "empty").string()}, &run);
  EXPECT_EQ(flat["rows"].size(), 0u);
  EXPECT_NE(run.err.find("holds no object file, but its subfolders do: add --recursive"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find(temp.Path().string()), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("empty"), std::string::npos) << "empty subfolders are no reason: " << run.err;

  const json deep = ScanJson({"--recursive", temp.Path().string()}, &run);
  EXPECT_EQ(deep["rows"].size(), 1u);
  EXPECT_EQ(run.err.find("--recursive"), std::string::npos) << run.err;
  // The option is in the help, and so in the manual page.
  const ProgramRun help = RunProgram(QUARVEL_CLI_PATH, {"scan", "--help"});
  EXPECT_NE(help.out.find("--recursive"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("format identifier version authors"), std::string::npos) << help.out;
}

TEST(CliRecursiveScan, EveryNumberOfThreadsGivesTheSameRowsOfMixedFormats) {
  TempFolder temp;
  WriteMixedTree(temp.Path());
  for (int i = 0; i < 40; ++i) {
    const std::string name = "OBJ" + std::to_string(i);
    fs::create_directories(temp.Path() / ("d" + std::to_string(i % 3)));
    WriteFileBytes(temp.Path() / ("d" + std::to_string(i % 3)) / (name + ".DAT"), SmallObjectFile(name, i));
    WriteBytes(temp.Path() / ("d" + std::to_string(i % 4)) / (name + ".json"),
               R"({"objectType": "ride", "id": "x.ride.)" + name + "\"}");
  }
  const json one = ScanJson({"--recursive", "--all", "--jobs", "1", temp.Path().string()});
  const json four = ScanJson({"--recursive", "--all", "--jobs", "4", temp.Path().string()});
  EXPECT_EQ(one["rows"].size(), 85u);
  EXPECT_EQ(one, four);
}

// The shared corpus's DAT files and real OpenRCT2 objects (.parkobj files, loose .json
// files and object folders) in one tree: every object file once, with its format; the
// DAT files keep their own rows but for the clashes the tree adds.
TEST(CliRecursiveScan, AMixedTreeOfRealObjectsListsEveryObjectFileOnce) {
  const fs::path shared = QUARVEL_SHARED_DIR;
  if (!fs::is_directory(shared / "corpus" / "ffa") || !fs::is_directory(shared / "objects-openrct2"))
    GTEST_SKIP() << "no shared corpus";
  // Each folder's own rows, and a DAT file without a clash of its own to copy.
  std::map<std::string, json> plain;  // path below the tree -> row
  std::string copied;
  for (const char* folder : {"ffa", "x123"}) {
    const json document = ScanJson({(shared / "corpus" / folder).string()});
    for (const json& row : document["rows"]) {
      const std::string name = fs::path(row["path"].get<std::string>()).filename().string();
      const std::string path = std::string(folder == std::string("ffa") ? "ffa/" : "rct/x123/") + name;
      plain[path] = row;
      if (copied.empty() && folder == std::string("ffa") && row["details"] == "") copied = name;
    }
  }
  ASSERT_FALSE(copied.empty());

  TempFolder temp;
  const fs::path top = temp.Path() / "object";
  fs::create_directories(top / "more" / "deeper");
  fs::create_directories(top / "rct");
  fs::copy(shared / "corpus" / "ffa", top / "ffa", fs::copy_options::recursive);
  fs::copy(shared / "corpus" / "x123", top / "rct" / "x123", fs::copy_options::recursive);
  fs::copy(shared / "objects-openrct2", top / "openrct2", fs::copy_options::recursive);
  // That object a second time, deeper, under another name.
  fs::copy_file(top / "ffa" / copied, top / "more" / "deeper" / "COPY.DAT");

  // What the tree holds, by extension in any case.
  std::map<std::string, std::string> expected;  // path below top -> format
  for (const fs::directory_entry& item : fs::recursive_directory_iterator(top)) {
    if (!item.is_regular_file()) continue;
    std::string extension = item.path().extension().string();
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    const std::string path = item.path().lexically_relative(top).generic_string();
    if (extension == ".dat" || extension == ".pob") expected[path] = "dat";
    else if (extension == ".parkobj") expected[path] = "parkobj";
    else if (extension == ".json") expected[path] = "json";
  }
  ASSERT_GT(expected.size(), 150u);

  ProgramRun run;
  const json document = ScanJson({"--recursive", "--all", top.string()}, &run);
  std::map<std::string, int> seen;
  std::map<std::string, json> rows;
  for (const json& row : document["rows"]) {
    const std::string path = Below(top, row);
    ++seen[path];
    rows[path] = row;
    EXPECT_EQ(row["format"], expected[path]) << path;
  }
  for (const json& file : document["unlisted"]) ++seen[Below(top, file)];
  std::map<std::string, int> once;
  for (const auto& [path, format] : expected) once[path] = 1;
  EXPECT_EQ(seen, once) << "every object file once, nothing else";
  EXPECT_EQ(document["summary"]["seen"], expected.size());

  // The DAT rows are each folder's own scan but for the clashes across the tree: the copy.
  const std::string original = "ffa/" + copied;
  for (const auto& [path, row] : plain) {
    const std::string details = path == original ? "Duplicate of " + (fs::path("more") / "deeper" / "COPY.DAT").string()
                                                 : row["details"].get<std::string>();
    EXPECT_EQ(rows[path]["details"], details) << path;
    EXPECT_EQ(rows[path]["md5"], row["md5"]) << path;
  }
  EXPECT_EQ(rows["more/deeper/COPY.DAT"]["details"], "Duplicate of " + (fs::path("ffa") / copied).string());

  // The OpenRCT2 objects keep the rows the check gives each alone; the samples that share
  // an identifier (an object folder or a loose .json file and the .parkobj of the same
  // object) each name the other, as OpenRCT2 reports them as a conflict, and are Warnings.
  const std::map<std::string, std::string> sameIdentifier = {
      {"folders/rct1ll.scenario_meta.micro_park/object.json", "rct1ll.scenario_meta.micro_park.parkobj"},
      {"folders/rct2.station.space/object.json", "rct2.station.space.parkobj"},
      {"folders/rct2.terrain_edge.ice/object.json", "rct2.terrain_edge.ice.parkobj"},
      {"json/rct2.music.rock1.json", "rct2.music.rock1.parkobj"},
      {"json/rct2.ride.funcake.json", "rct2.ride.funcake.parkobj"},
  };
  std::map<std::string, std::string> clashes;  // sample -> the sample it names
  for (const auto& [a, b] : sameIdentifier) {
    clashes[a] = b;
    clashes[b] = a;
  }
  size_t samples = 0;
  for (const OpenRct2SampleRow& sample : kOpenRct2Samples) {
    const std::string path = std::string("openrct2/") + sample.file;
    SCOPED_TRACE(path);
    ASSERT_EQ(rows.count(path), 1u);
    const json& row = rows[path];
    ++samples;
    EXPECT_EQ(row["identifier"], sample.identifier);
    EXPECT_EQ(row["type"], sample.type);
    EXPECT_EQ(row["source"], sample.source);
    EXPECT_EQ(row["version"], sample.version);
    EXPECT_EQ(row["imageCount"], sample.imageCount);
    const std::string details = row["details"].get<std::string>();
    const auto other = clashes.find(sample.file);
    if (other == clashes.end()) {
      EXPECT_EQ(row["status"], sample.status) << details;
      EXPECT_EQ(details.find("Same "), std::string::npos) << details;
      continue;
    }
    EXPECT_EQ(row["status"], std::min<int32_t>(sample.status, Warning));
    const std::string named = (fs::path("openrct2") / fs::path(other->second)).make_preferred().string();
    EXPECT_NE(details.find("Same identifier as " + named + ": which one OpenRCT2 keeps is not predictable"),
              std::string::npos)
        << details;
  }
  EXPECT_EQ(samples, 38u) << "every shared sample";
  size_t clashRows = 0;
  for (const auto& [path, row] : rows) clashRows += row["details"].get<std::string>().find("Same identifier") != std::string::npos;
  EXPECT_EQ(clashRows, clashes.size()) << "no other row shares an identifier";
}

}  // namespace
