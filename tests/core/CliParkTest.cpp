// quarvel-cli park and extract: every status and the JSON fields, a real OpenRCT2 park
// against the shared object folder, usage and unreadable files, and every outcome of
// writing out packed objects, on copies.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "kit/Corpus.h"
#include "kit/ObjectFileBuilder.h"
#include "kit/OpenRct2Catalogue.h"
#include "kit/ParkFileBuilder.h"
#include "kit/ParkObjBuilder.h"
#include "kit/TestSystem.h"
#include "park/ExtractPacked.h"
#include "platform/ErrorText.h"

using namespace quarvel;

namespace fs = std::filesystem;
using nlohmann::json;
using Bytes = std::vector<uint8_t>;

namespace {

ProgramRun Cli(const std::vector<std::string>& args) {
  const ProgramRun run = RunProgram(QUARVEL_CLI_PATH, args);
  if (run.timedOut) ADD_FAILURE() << "quarvel-cli did not end in time";
  return run;
}

json ParkJson(const std::vector<std::string>& args, int* exit = nullptr) {
  std::vector<std::string> all{"park", "--format", "json"};
  all.insert(all.end(), args.begin(), args.end());
  const ProgramRun run = Cli(all);
  if (exit != nullptr) *exit = run.exit;
  json document = json::parse(run.out, nullptr, false);
  EXPECT_FALSE(document.is_discarded()) << "not JSON: " << run.out << run.err;
  return document;
}

std::string Hex8(uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", unsigned(value));
  return text;
}

uint32_t U32At(const Bytes& bytes, size_t at) {
  return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24;
}

// The needs of the first file by name (or identifier).
std::map<std::string, json> NeedsByName(const json& document) {
  std::map<std::string, json> needs;
  for (const json& need : document["files"][0]["needs"])
    needs[need.contains("identifier") ? need["identifier"].get<std::string>() : need["name"].get<std::string>()] = need;
  return needs;
}

class CliParkTest : public testing::Test {
protected:
  void SetUp() override {
    here = KitObjectFile("HERE", 1);
    carried = KitObjectFile("CARRIED", 2);
    WriteFileBytes(folder.Path() / "HERE.DAT", here);
    WriteFileBytes(folder.Path() / "OTHER.DAT", KitObjectFile("OTHER", 3));
  }
  // A scenario needing one object of each status, written beside the folder.
  std::string WriteScenario() {
    SavedGameParts recipe;
    recipe.scenario = true;
    recipe.scenarioName = "Kit Scenario";
    recipe.packed = {carried};
    recipe.listSlots[0] = MakeKitEntry(0x00000080, "4X4", 0x11111111);
    recipe.listSlots[128] = EntryOfObjectFile(here);
    recipe.listSlots[129] = EntryOfObjectFile(KitObjectFile("OTHER", 4));
    recipe.listSlots[130] = EntryOfObjectFile(carried);
    recipe.listSlots[131] = MakeKitEntry(0x00000001, "CAF\xC9", 0x12345678);
    const std::string path = files / "kit scenario.sc6";
    WriteFileBytes(path, BuildSavedGame(recipe));
    return path;
  }

  TempFolder folder{"quarvel-cli-objdata-"};
  TempFolder files{"quarvel-cli-parks-"};
  Bytes here, carried;
};

TEST_F(CliParkTest, EveryStatusWithItsJsonFields) {
  const std::string scenario = WriteScenario();
  int exit = -1;
  const json document = ParkJson({"--folder", folder.Path().string(), scenario}, &exit);
  EXPECT_EQ(exit, 1) << "something is missing";
  EXPECT_EQ(document["folder"], json({{"path", folder.Path().string()}, {"objects", 2}}));
  EXPECT_TRUE(document["unreadable"].empty());
  const json& file = document["files"][0];
  EXPECT_EQ(file["path"], scenario);
  EXPECT_EQ(file["kind"], "sc6");
  EXPECT_EQ(file["kindText"], "Scenario (SC6)");
  EXPECT_EQ(file["scenarioName"], "Kit Scenario");
  EXPECT_EQ(file["packed"], 1);
  EXPECT_EQ(file["checksumResult"], "valid");
  EXPECT_EQ(file["counts"], json({{"present", 1}, {"packed", 1}, {"otherVersion", 1}, {"missing", 2}, {"openrct2", 0}}));
  // What OpenRCT2 makes of it: it brings 4X4, and finds CAFÉ nowhere.
  EXPECT_EQ(file["openrct2Missing"], 1);
  EXPECT_EQ(file["providers"], json({{"openrct2", 1}, {"folder", 2}, {"packed", 1}, {"notNeeded", 0}, {"none", 1}}));

  std::map<std::string, json> needs = NeedsByName(document);
  ASSERT_EQ(needs.size(), 5u);
  EXPECT_EQ(needs["4X4"], json({{"flags", "00000080"}, {"name", "4X4"}, {"checksum", "11111111"}, {"type", 0},
                                {"source", 8}, {"product", "RCT2"}, {"inCatalogue", true}, {"status", "missing"},
                                {"file", nullptr}, {"openrct2", "bundled"}, {"openrct2File", nullptr},
                                {"provider", "openrct2"}, {"openrct2Object", "rct2.ride.4x4"},
                                {"openrct2Version", nullptr}}));
  EXPECT_EQ(needs["HERE"]["status"], "present");
  EXPECT_EQ(needs["HERE"]["file"], "HERE.DAT");
  EXPECT_EQ(needs["HERE"]["flags"], Hex8(U32At(here, 0)));
  EXPECT_EQ(needs["HERE"]["checksum"], Hex8(U32At(here, 12)));
  EXPECT_EQ(needs["HERE"]["type"], 1);
  EXPECT_EQ(needs["HERE"]["source"], 0);
  EXPECT_EQ(needs["HERE"]["product"], "custom");
  EXPECT_EQ(needs["OTHER"]["status"], "otherVersion");
  EXPECT_EQ(needs["OTHER"]["file"], "OTHER.DAT");
  EXPECT_EQ(needs["OTHER"]["otherVersions"], json::array({"OTHER.DAT"}));
  EXPECT_EQ(needs["CARRIED"]["status"], "packed");
  EXPECT_EQ(needs["CARRIED"]["file"], nullptr);
  // The name as UTF-8 from Windows-1252, its trailing blanks gone.
  ASSERT_EQ(needs.count("CAF\xC3\x89"), 1u);
  EXPECT_EQ(needs["CAF\xC3\x89"]["status"], "missing");
  // Where OpenRCT2 gets each from, as it opens a scenario.
  const std::map<std::string, std::pair<std::string, std::string>> inOpenRct2 = {
      {"4X4", {"bundled", "openrct2"}},          {"HERE", {"loadsFile", "folder"}},
      {"OTHER", {"loadsOtherObject", "folder"}}, {"CARRIED", {"installsPacked", "packed"}},
      {"CAF\xC3\x89", {"notFound", "none"}},
  };
  for (const auto& [name, want] : inOpenRct2) {
    SCOPED_TRACE(name);
    EXPECT_EQ(needs[name]["openrct2"], want.first);
    EXPECT_EQ(needs[name]["provider"], want.second);
  }
  EXPECT_EQ(needs["HERE"]["openrct2File"], "HERE.DAT");

  // The table and the tab-separated form say the same.
  const ProgramRun table = Cli({"park", "--folder", folder.Path().string(), scenario});
  EXPECT_EQ(table.exit, 1);
  for (const char* line : {"Kind:      Scenario (SC6)\n", "Scenario:  Kit Scenario\n", "Packed:    1\n",
                           "Checksum:  valid\n",
                           "Needs:     1 object keeps this park from loading in OpenRCT2; 5 objects: 1 present, "
                           "1 packed, 1 other version, 2 missing\n"})
    EXPECT_NE(table.out.find(line), std::string::npos) << line << table.out;
  EXPECT_NE(table.out.find("Present        HERE"), std::string::npos) << table.out;
  EXPECT_NE(table.out.find("OpenRCT2 brings it"), std::string::npos) << table.out;
  EXPECT_NE(table.out.find("Folder: HERE.DAT"), std::string::npos) << table.out;
  EXPECT_NE(table.out.find("Not found: keeps it from loading"), std::string::npos) << table.out;
  const ProgramRun tsv = Cli({"park", "--format", "tsv", "--folder", folder.Path().string(), scenario});
  EXPECT_EQ(tsv.out.substr(0, tsv.out.find('\n')),
            "file\tkind\tscenario\tpacked\tchecksumResult\tstatus\tname\tidentifier\tversion\ttype\ttypeText\tsource\t"
            "product\tflags\tchecksum\tfileName\totherVersions\topenrct2\topenrct2File\tprovider\topenrct2Object\t"
            "openrct2Version\tdetails");
  EXPECT_NE(tsv.out.find("\tsc6\tKit Scenario\t1\tvalid\tpresent\tHERE\t\t\t1\tSmall Scenery\t0\tcustom\t" +
                         Hex8(U32At(here, 0)) + "\t" + Hex8(U32At(here, 12)) + "\tHERE.DAT\t\tloadsFile\tHERE.DAT\tfolder\t\t\t"),
            std::string::npos)
      << tsv.out;

  // Without a folder nothing is present; with every need met the exit status is 0.
  const json alone = ParkJson({scenario});
  EXPECT_EQ(alone["folder"], nullptr);
  EXPECT_EQ(NeedsByName(alone)["HERE"]["status"], "missing");
  SavedGameParts met;
  met.packed = {carried};
  met.listSlots[0] = EntryOfObjectFile(here);
  met.listSlots[1] = EntryOfObjectFile(carried);
  const std::string playable = files / "playable.sv6";
  WriteFileBytes(playable, BuildSavedGame(met));
  EXPECT_EQ(Cli({"park", "--folder", folder.Path().string(), playable}).exit, 0);
}

// A file the game does not load as it is, a damaged one, is a problem found, also when
// every need it names is met; one it loads with a warning is not.
TEST_F(CliParkTest, ADamagedFileIsAProblemFoundWhateverItsNeeds) {
  TempFolder folder{"quarvel-cli-damaged-"};
  const fs::path files = folder.Path();
  OpenRct2ParkSpec park;
  park.lists = {{15, {{KitParkItem::Json, {}, "rct2.footpath_surface.ash", "1.0.0"}}}};
  OpenRct2ParkSpec wrongHash = park;
  wrongHash.hash = 99;
  SavedGameParts game;
  SavedGameParts undecodable = game;
  undecodable.stateEncoding = 1;
  undecodable.lastChunk = Bytes{0x7F, 1, 2};
  SavedGameParts wrongChecksum = game;
  wrongChecksum.checksum = 1;
  struct Case { const char* what; const char* name; Bytes bytes; int exit; };
  const Case kCases[] = {
      {"a sound park", "sound.park", BuildOpenRct2Park(park), 0},
      {"a park whose data does not match its hash", "hash.park", BuildOpenRct2Park(wrongHash), 1},
      {"a saved game with a chunk that does not decode", "chunk.sv6", BuildSavedGame(undecodable), 1},
      {"a saved game with a wrong checksum, which the game loads", "sum.sv6", BuildSavedGame(wrongChecksum), 0},
  };
  for (const Case& c : kCases) {
    const std::string path = (files / c.name).string();
    WriteFileBytes(path, c.bytes);
    int exit = -1;
    const json document = ParkJson({path}, &exit);
    EXPECT_EQ(exit, c.exit) << c.what << ": " << document.dump();
  }
  // Named with sound files, it still makes the status 1.
  EXPECT_EQ(Cli({"park", (files / "sound.park").string(), (files / "hash.park").string()}).exit, 1);
}

// A real OpenRCT2 park against a copy of the shared objects it comes with.
TEST_F(CliParkTest, RealOpenRct2ParkSaysWhatOpenRct2Does) {
  const fs::path& parks = SharedFolderCopy(QUARVEL_SHARED_DIR, "parks");
  const fs::path& corpus = CorpusCopy(QUARVEL_SHARED_DIR);
  if (parks.empty() || corpus.empty()) GTEST_SKIP() << "no shared park or object files";
  int exit = -1;
  const json document =
      ParkJson({"--folder", (corpus / "ffa").string(), (parks / "park" / "jungly_mtn-economy.park").string()}, &exit);
  EXPECT_EQ(exit, 0) << "OpenRCT2 brings or finds every object it needs";
  const json& file = document["files"][0];
  EXPECT_EQ(file["kind"], "park");
  EXPECT_EQ(file["kindText"], "OpenRCT2 park (format 30, gzip)");
  EXPECT_EQ(file["packed"], 117);
  EXPECT_EQ(file["openrct2Missing"], 0);
  EXPECT_EQ(file["counts"]["missing"], 0);
  EXPECT_EQ(file["counts"]["openrct2"], 601);  // 9 identifiers, 592 DAT entries of objects OpenRCT2 brings
  EXPECT_EQ(file["providers"]["openrct2"], 601);
  size_t present = 0;
  for (const json& need : file["needs"]) {
    ASSERT_TRUE(need.contains("openrct2")) << need;
    if (need.contains("identifier")) {
      EXPECT_EQ(need["status"], "openrct2");
      EXPECT_EQ(need["provider"], "openrct2");
      EXPECT_EQ(need["openrct2Object"], need["identifier"]);
      EXPECT_FALSE(need.contains("flags"));
      continue;
    }
    if (need["status"] == "openrct2") {
      EXPECT_EQ(need["provider"], "openrct2");
      EXPECT_TRUE(need["openrct2Object"].is_string()) << need;
    }
    if (need["status"] != "present") continue;
    ++present;
    // The file named is the object: its first 16 bytes are the entry.
    const Bytes bytes = ReadFileBytes(corpus / "ffa" / need["file"].get<std::string>());
    EXPECT_EQ(Hex8(U32At(bytes, 0)), need["flags"]);
    EXPECT_EQ(Hex8(U32At(bytes, 12)), need["checksum"]);
    EXPECT_EQ(need["openrct2"], "loadsFile");
    EXPECT_EQ(need["openrct2File"], need["file"]);
  }
  EXPECT_GT(present, 0u);
  const ProgramRun table =
      Cli({"park", "--folder", (corpus / "ffa").string(), (parks / "park" / "jungly_mtn-economy.park").string()});
  EXPECT_NE(table.out.find("\nOpenRCT2:  OpenRCT2 brings objects of its own"), std::string::npos);
  EXPECT_NE(table.out.find("\nNeeds:     Nothing keeps this park from loading in OpenRCT2; 718 objects:"),
            std::string::npos)
      << table.out.substr(0, 600);
  EXPECT_NE(table.out.find("  In OpenRCT2  "), std::string::npos);
}

// quarvel-cli park on every real OpenRCT2 park against the shared objects: each need that
// OpenRCT2 itself brings (by the catalogue data) is provided by OpenRCT2 and none of them is
// missing, in the JSON and the tab-separated forms alike.
TEST_F(CliParkTest, RealOpenRct2ParksReportWhatOpenRct2BringsAsProvidedByIt) {
  const fs::path& parks = SharedFolderCopy(QUARVEL_SHARED_DIR, "parks");
  const fs::path& corpus = CorpusCopy(QUARVEL_SHARED_DIR);
  const OpenRct2Catalogue catalogue =
      ReadOpenRct2Catalogue(std::string(QUARVEL_SHARED_DIR) + "/catalogue/openrct2-objects-v1.7.9.tsv");
  if (parks.empty() || corpus.empty() || catalogue.identifiers.empty())
    GTEST_SKIP() << "no shared park, object or catalogue files";
  std::vector<std::string> args{"--folder", (corpus / "ffa").string()};
  for (const fs::directory_entry& item : fs::directory_iterator(parks / "park"))
    if (item.path().extension() == ".park") args.push_back(item.path().string());
  ASSERT_EQ(args.size(), 7u);
  const json document = ParkJson(args);
  ASSERT_EQ(document["files"].size(), 5u);
  size_t brought = 0, notBrought = 0;
  for (const json& file : document["files"]) {
    SCOPED_TRACE(file["path"].get<std::string>());
    for (const json& need : file["needs"]) {
      const bool isJson = need.contains("identifier");
      bool bringsIt = false;
      if (isJson) {
        bringsIt = catalogue.identifiers.count(need["identifier"].get<std::string>()) != 0;
      } else {
        std::string name = need["name"].get<std::string>();
        name.resize(8, ' ');
        bringsIt = catalogue.datNames.count(name) != 0;
      }
      if (!bringsIt) {
        ++notBrought;
        EXPECT_NE(need["provider"], "openrct2") << need;
        continue;
      }
      ++brought;
      EXPECT_EQ(need["provider"], "openrct2") << need;
      EXPECT_EQ(need["status"], "openrct2") << need;
      EXPECT_TRUE(need["openrct2Object"].is_string()) << need;
    }
  }
  EXPECT_GT(brought, 3000u);
  EXPECT_GT(notBrought, 100u);

  // The tab-separated form: no need OpenRCT2 provides is missing there either.
  args.insert(args.begin(), {"park", "--format", "tsv"});
  const ProgramRun tsv = Cli(args);
  std::stringstream lines(tsv.out);
  std::string line;
  std::getline(lines, line);
  size_t rows = 0;
  while (std::getline(lines, line)) {
    std::vector<std::string> cells;
    std::stringstream fields(line);
    for (std::string cell; std::getline(fields, cell, '\t');) cells.push_back(cell);
    ASSERT_GE(cells.size(), 21u) << line;
    ++rows;
    if (cells[19] == "openrct2") {
      EXPECT_NE(cells[5], "missing") << line;  // provider, status
    }
  }
  EXPECT_EQ(rows, brought + notBrought);
}

// The JSON of a real OpenRCT2 sample (a small scenery object of the game's, its images
// from the game's own file), as a custom object of `identifier` that stands for the DAT
// entry of `file`.
std::string CustomObjectStandingFor(const std::string& identifier, const Bytes& file) {
  const std::vector<ZipMember> members =
      ReadZipFile(std::string(QUARVEL_SHARED_DIR) + "/objects-openrct2/rct2.scenery_small.tgg.parkobj");
  if (members.size() != 1) return "";
  json object = json::parse(members[0].bytes.begin(), members[0].bytes.end());
  object["id"] = identifier;
  object["sourceGame"] = "custom";
  object["originalId"] = Hex8(U32At(file, 0)) + "|" + std::string(file.begin() + 4, file.begin() + 12) + "|" +
                         Hex8(U32At(file, 12));
  return object.dump(4);
}

// An OpenRCT2 park needing the JSON objects of `identifiers` and the DAT entries of `files`.
Bytes ParkNeeding(const std::vector<std::string>& identifiers, const std::vector<Bytes>& files = {}) {
  KitParkList list{0, {}};
  for (const std::string& identifier : identifiers) list.items.push_back({KitParkItem::Json, {}, identifier, ""});
  for (const Bytes& file : files) list.items.push_back({KitParkItem::Dat, EntryOfObjectFile(file), "", ""});
  OpenRct2ParkSpec recipe;
  recipe.lists = {list};
  return BuildOpenRct2Park(recipe);
}

// The real park that carries the twister train against a folder that holds that train's
// .parkobj beside the shared DAT files: OpenRCT2 loads the folder's file.
TEST_F(CliParkTest, APackedObjectThatTheFolderHoldsIsTheFolders) {
  const fs::path& parks = SharedFolderCopy(QUARVEL_SHARED_DIR, "parks");
  const fs::path& corpus = CorpusCopy(QUARVEL_SHARED_DIR);
  const fs::path samples = fs::path(QUARVEL_SHARED_DIR) / "objects-openrct2";
  if (parks.empty() || corpus.empty() || !fs::is_directory(samples)) GTEST_SKIP() << "no shared files";
  const fs::path objects = folder.Path() / "object";
  fs::copy(corpus / "ffa", objects, fs::copy_options::recursive);
  const std::string train = "mix.ride.rct2_style_twister_train";
  fs::copy_file(samples / (train + ".parkobj"), objects / (train + ".parkobj"));
  const std::string park = (parks / "park" / "mega_park-sandbox.park").string();

  // Without the file the park's packed copy is what OpenRCT2 installs.
  fs::path elsewhere = folder.Path() / "ffa";
  fs::copy(corpus / "ffa", elsewhere, fs::copy_options::recursive);
  json need = NeedsByName(ParkJson({"--folder", elsewhere.string(), park}))[train];
  EXPECT_EQ(need["status"], "packed") << need;
  EXPECT_EQ(need["openrct2"], "installsPacked");

  const json document = ParkJson({"--folder", objects.string(), park});
  need = NeedsByName(document)[train];
  EXPECT_EQ(need["status"], "present") << need;
  EXPECT_EQ(need["openrct2"], "loadsFile");
  EXPECT_EQ(need["openrct2File"], train + ".parkobj");
  EXPECT_EQ(need["provider"], "folder");
  EXPECT_EQ(need["version"], "1.2.0");
  const ProgramRun table = Cli({"park", "--folder", objects.string(), park});
  EXPECT_NE(table.out.find("Folder: " + train + ".parkobj"), std::string::npos) << table.out;
}

// A JSON object whose originalId names a DAT file of the folder beside that file: the need
// of that DAT entry is met by the JSON object, and the scan tells the conflict both ways.
TEST_F(CliParkTest, AJsonObjectCarryingADatNameBeatsTheDatFile) {
  const std::string text = CustomObjectStandingFor("kit.scenery_small.here", here);
  if (text.empty()) GTEST_SKIP() << "no shared samples";
  WriteFileBytes(folder.Path() / "here.json", BytesOf(text));
  const std::string scenario = WriteScenario();
  const json document = ParkJson({"--folder", folder.Path().string(), scenario});
  json need = NeedsByName(document)["HERE"];
  // The game loads the DAT file; OpenRCT2 the JSON object.
  EXPECT_EQ(need["status"], "present") << need;
  EXPECT_EQ(need["file"], "HERE.DAT");
  EXPECT_EQ(need["openrct2"], "loadsFile");
  EXPECT_EQ(need["openrct2File"], "here.json");
  EXPECT_EQ(need["provider"], "folder");
  // So it is in an OpenRCT2 park.
  const std::string park = files / "needs-here.park";
  WriteFileBytes(park, ParkNeeding({}, {here}));
  need = NeedsByName(ParkJson({"--folder", folder.Path().string(), park}))["HERE"];
  EXPECT_EQ(need["status"], "present") << need;
  EXPECT_EQ(need["file"], "here.json");

  const ProgramRun scan = Cli({"scan", "--format", "json", folder.Path().string()});
  const json rows = json::parse(scan.out, nullptr, false);
  ASSERT_FALSE(rows.is_discarded()) << scan.out << scan.err;
  std::map<std::string, json> byFile;
  for (const json& row : rows["rows"]) byFile[fs::path(row["path"].get<std::string>()).filename().string()] = row;
  ASSERT_EQ(byFile.count("here.json"), 1u) << scan.out;
  EXPECT_EQ(byFile["here.json"]["format"], "json");
  EXPECT_EQ(byFile["here.json"]["identifier"], "kit.scenery_small.here");
  EXPECT_EQ(byFile["here.json"]["status"], 1) << byFile["here.json"];
  EXPECT_NE(byFile["here.json"]["details"].get<std::string>().find(
                "Same object name as HERE.DAT: OpenRCT2 keeps this one"),
            std::string::npos)
      << byFile["here.json"];
  EXPECT_EQ(byFile["HERE.DAT"]["status"], 1);
  EXPECT_EQ(byFile["HERE.DAT"]["details"], "Same object name as here.json: OpenRCT2 keeps here.json");
  EXPECT_EQ(byFile["OTHER.DAT"]["details"], "");
}

// A .parkobj that OpenRCT2 refuses is no object of the folder: a need of its identifier is
// not found, and says which file has it.
TEST_F(CliParkTest, AFileOpenRct2RefusesProvidesNothing) {
  const std::string identifier = "kit.ride.broken";
  const struct {
    const char* file;
    std::string json;
  } damaged[] = {
      {"four-part.parkobj", R"({"id": "kit.ride.broken", "objectType": "ride", "version": "1.0.0.1"})"},
      {"no-hex.parkobj",
       R"({"id": "kit.ride.broken", "objectType": "ride", "version": "1.0", "originalId": "zzzzzzzz|BROKEN  |zzzzzzzz"})"},
  };
  const std::string park = files / "needs-broken.park";
  WriteFileBytes(park, ParkNeeding({identifier}));
  for (const auto& c : damaged) {
    SCOPED_TRACE(c.file);
    TempFolder objects("quarvel-cli-refused-");
    ASSERT_TRUE(WriteZipFile((objects.Path() / c.file).string(), {{"object.json", BytesOf(c.json)}}));
    const ProgramRun scan = Cli({"scan", "--format", "tsv", objects.Path().string()});
    ASSERT_NE(scan.out.find("\tError\t"), std::string::npos) << scan.out;
    int exit = -1;
    const json document = ParkJson({"--folder", objects.Path().string(), park}, &exit);
    EXPECT_EQ(exit, 1);
    const json need = NeedsByName(document)[identifier];
    EXPECT_EQ(need["status"], "missing") << need;
    EXPECT_EQ(need["openrct2"], "notFound");
    EXPECT_EQ(need["provider"], "none");
    EXPECT_EQ(need["openrct2File"], nullptr);
    EXPECT_EQ(document["files"][0]["openrct2Missing"], 1);
    const ProgramRun table = Cli({"park", "--folder", objects.Path().string(), park});
    EXPECT_NE(table.out.find(std::string(c.file) + " has it, but OpenRCT2 refuses that file"), std::string::npos)
        << table.out;
  }
}

// An object folder below DIR: with --recursive its object.json meets the need, named by its
// folder; without, DIR's own files alone count.
TEST_F(CliParkTest, WithRecursiveAnObjectFolderBelowMeetsANeed) {
  const std::string identifier = "kit.scenery_small.deep";
  const std::string text = CustomObjectStandingFor(identifier, KitObjectFile("DEEP", 21));
  if (text.empty()) GTEST_SKIP() << "no shared samples";
  const fs::path objectFolder = folder.Path() / "custom" / "kit.scenery_small.deep";
  fs::create_directories(objectFolder);
  WriteFileBytes(objectFolder / "object.json", BytesOf(text));
  const std::string park = files / "needs-deep.park";
  WriteFileBytes(park, ParkNeeding({identifier}));

  const json flat = ParkJson({"--folder", folder.Path().string(), park});
  EXPECT_EQ(NeedsByName(flat)[identifier]["status"], "missing");
  EXPECT_EQ(flat["folder"]["objects"], 2);
  int exit = -1;
  const json deep = ParkJson({"--folder", folder.Path().string(), "--recursive", park}, &exit);
  EXPECT_EQ(exit, 0);
  EXPECT_EQ(deep["folder"]["objects"], 3);
  const json need = NeedsByName(deep)[identifier];
  EXPECT_EQ(need["status"], "present") << need;
  EXPECT_EQ(need["openrct2"], "loadsFile");
  EXPECT_EQ(need["openrct2File"], "kit.scenery_small.deep/object.json");
  const ProgramRun table = Cli({"park", "--recursive", "--folder", folder.Path().string(), park});
  EXPECT_NE(table.out.find("Folder: kit.scenery_small.deep/object.json"), std::string::npos) << table.out;
}

TEST_F(CliParkTest, UsageErrorsAndUnreadableFiles) {
  const std::string scenario = WriteScenario();
  // Told as every command tells them: the error, the usage line, where the help is.
  const struct {
    std::vector<std::string> args;
    const char* error;
  } usageCases[] = {
      {{"park"}, "no FILE given"},
      {{"park", "--format", "xml", scenario}, "--format is table, tsv or json, not \"xml\""},
      {{"park", "--colour", scenario}, "unknown option --colour"},
      {{"park", "--folder"}, "option --folder needs a value"},
      {{"extract", scenario}, "option --into is needed"},
      {{"extract", "--into=", scenario}, "--into needs a folder"},
      {{"extract", "--into", folder.Path().string()}, "no FILE given"},
      {{"extract", "--into", folder.Path().string(), scenario, "second"}, "unexpected argument \"second\""},
  };
  const std::map<std::string, std::string> usageLines = {
      {"park", "park [--folder DIR] [--recursive] [--format FORMAT] FILE..."}, {"extract", "extract --into DIR FILE"}};
  for (const auto& c : usageCases) {
    const ProgramRun run = Cli(c.args);
    const std::string& command = c.args.front();
    EXPECT_EQ(run.exit, 2) << c.error;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "quarvel-cli " + command + ": " + c.error + "\nusage: quarvel-cli " + usageLines.at(command) +
                           "\nquarvel-cli " + command + " --help explains it.\n");
  }
  // The help wins over what is wrong, and the program's list of commands has both lines.
  for (const auto& [command, line] : usageLines) {
    const ProgramRun help = Cli({command, "--help", "--colour"});
    EXPECT_EQ(help.exit, 0);
    EXPECT_EQ(help.out.rfind("Usage: quarvel-cli " + line + "\n\n", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("\n  -h, --help "), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("\nExit status: 0 "), std::string::npos) << help.out;
    EXPECT_NE(Cli({"--help"}).out.find("\n  " + line + "\n      "), std::string::npos) << command;
  }

  const ProgramRun missingFolder = Cli({"park", "--folder", folder / "missing", scenario});
  EXPECT_EQ(missingFolder.exit, 2);
  EXPECT_NE(missingFolder.err.find("cannot read folder"), std::string::npos) << missingFolder.err;

  // An object file is not a park; the files that can be read are still reported.
  int exit = -1;
  const json document = ParkJson({"--folder", folder.Path().string(), folder / "HERE.DAT", scenario}, &exit);
  EXPECT_EQ(exit, 2);
  ASSERT_EQ(document["unreadable"].size(), 1u);
  EXPECT_EQ(document["unreadable"][0]["path"], folder / "HERE.DAT");
  EXPECT_EQ(document["unreadable"][0]["message"], "An object file (.DAT), not a park, scenario or track design.");
  EXPECT_EQ(document["files"].size(), 1u);
  const ProgramRun missing = Cli({"park", files / "none.sv6"});
  EXPECT_EQ(missing.exit, 2);
  EXPECT_NE(missing.err.find("cannot read \"" + files / "none.sv6" + "\": The file cannot be opened."),
            std::string::npos)
      << missing.err;
}

// Every outcome of quarvel-cli extract, on copies.
TEST_F(CliParkTest, ExtractTellsEveryOutcome) {
  const Bytes fresh = KitObjectFile("FRESH", 4), known = KitObjectFile("KNOWN", 5), clash = KitObjectFile("CLASH", 6);
  Bytes broken = KitObjectFile("BROKEN", 7);
  broken[21] = 0x80;  // does not decode
  Bytes badCrc = KitObjectFile("BADCRC", 8);
  badCrc[12] ^= 1;
  const Bytes device = KitObjectFile("CON", 10);
  WriteFileBytes(folder.Path() / "known_copy.dat", known);
  WriteFileBytes(folder.Path() / "CLASH.DAT", KitObjectFile("CLASH", 9));
  SavedGameParts recipe;
  recipe.packed = {fresh, known, clash, broken, fresh, badCrc, device};
  const std::string park = files / "carrier.sv6";
  WriteFileBytes(park, BuildSavedGame(recipe));

  const ProgramRun run = Cli({"extract", park, "--into", folder.Path().string()});
  EXPECT_EQ(run.exit, 1) << "BROKEN could not be written";
  EXPECT_EQ(run.out,
            "FRESH: written as FRESH.DAT\n"
            "KNOWN: skipped, known_copy.dat is the same object\n"
            "CLASH: written as CLASI.DAT, a free name (CLASH.DAT is taken)\n"
            "BROKEN: not written, the copy carried does not decode\n"
            "FRESH: skipped, FRESH.DAT is the same object\n"
            "BADCRC: not written, a damaged copy that the game cannot install (Invalid CRC)\n"
            "CON: written as COO.DAT, a free name (CON names a device on Windows)\n"
            "3 written, 2 skipped, 0 left to OpenRCT2, 2 not written\n");
  EXPECT_FALSE(fs::exists(folder.Path() / "BADCRC.DAT"));
  EXPECT_EQ(ReadFileBytes(folder.Path() / "FRESH.DAT"), fresh);
  EXPECT_EQ(ReadFileBytes(folder.Path() / "CLASI.DAT"), clash);
  EXPECT_EQ(ReadFileBytes(folder.Path() / "CLASH.DAT"), KitObjectFile("CLASH", 9));

  // An OpenRCT2 object file is left to OpenRCT2: nothing is wrong.
  OpenRct2ParkSpec openrct2;
  openrct2.lists = {{0, {}}};
  openrct2.packed = {{false, {}, "kit.ride.train", Bytes{1, 2, 3}}};
  const std::string parkobj = files / "own.park";
  WriteFileBytes(parkobj, BuildOpenRct2Park(openrct2));
  const ProgramRun left = Cli({"extract", parkobj, "--into", folder.Path().string()});
  EXPECT_EQ(left.exit, 0);
  EXPECT_EQ(left.out,
            "kit.ride.train: not written, an OpenRCT2 object file (OpenRCT2 installs it itself)\n"
            "0 written, 0 skipped, 1 left to OpenRCT2, 0 not written\n");

  // A park whose packed-objects chunk is damaged: what was read before the damage is
  // written, and the damage is told.
  OpenRct2ParkSpec broke;
  broke.lists = {{0, {}}};
  broke.packed = {{true, {}, "", KitObjectFile("BEFORE", 11)}, {true, {}, "", KitObjectFile("AFTER", 12), 7u}};
  const std::string damagedPark = files / "damaged.park";
  WriteFileBytes(damagedPark, BuildOpenRct2Park(broke));
  const fs::path into = folder.Path() / "from-damaged";
  fs::create_directory(into);
  const ProgramRun damaged = Cli({"extract", damagedPark, "--into", into.string()});
  EXPECT_EQ(damaged.exit, 1);
  EXPECT_EQ(damaged.out,
            "The OpenRCT2 park is damaged: packed object 2 is of an unknown kind (7). The objects it carries after "
            "the damage are not written.\n"
            "BEFORE: written as BEFORE.DAT\n"
            "1 written, 0 skipped, 0 left to OpenRCT2, 1 not written\n");

  // The folder's failures, each with its reason.
  SavedGameParts one;
  one.packed = {KitObjectFile("Z", 1)};
  const std::string single = files / "single.sv6";
  WriteFileBytes(single, BuildSavedGame(one));
  // A folder whose own path fits a path buffer, while no file of it does.
  fs::path deep = folder.Path();
  while (deep.string().size() < 230) deep /= std::string(20, 'd');
  deep /= std::string(256 - deep.string().size() - 1, 'e');
  ASSERT_EQ(deep.string().size(), 256u);
  fs::create_directories(deep);
  const ProgramRun tooLong = Cli({"extract", single, "--into", deep.string()});
  EXPECT_EQ(tooLong.exit, 1) << tooLong.err;
  EXPECT_EQ(tooLong.out.substr(0, tooLong.out.find('\n')), "Z: failed, the path of its file would be too long");
  const fs::path full = folder.Path() / "full";
  fs::create_directory(full);
  WriteFileBytes(full / "Z.DAT", Bytes{0});
  std::string stem = "00000000";
  for (int i = 0; i < 4096; ++i) {
    fs::create_directory(full / (stem + ".DAT"));
    NextFileStem(stem);
  }
  const ProgramRun noName = Cli({"extract", single, "--into", full.string()});
  EXPECT_EQ(noName.exit, 1);
  EXPECT_EQ(noName.out.substr(0, noName.out.find('\n')), "Z: failed, every file name for it is taken");
#ifndef _WIN32
  // A link left where the file would go is never written through: the name is taken,
  // whether the link leads to a file, nowhere, or to itself.
  for (const char* to : {"a file", "nowhere", "itself"}) {
    SCOPED_TRACE(to);
    const fs::path linked = folder.Path() / "linked";
    fs::remove_all(linked);
    fs::create_directory(linked);
    const std::string kind = to;
    const fs::path target = kind == "a file" ? folder.Path() / "FRESH.DAT"
                            : kind == "nowhere" ? folder.Path() / "nowhere"
                                                : linked / "Z.DAT";
    fs::create_symlink(target, linked / "Z.DAT");
    const ProgramRun refused = Cli({"extract", single, "--into", linked.string()});
    EXPECT_EQ(refused.exit, 0) << refused.out << refused.err;
    EXPECT_EQ(refused.out.substr(0, refused.out.find('\n')), "Z: written as 00000000.DAT, a free name (Z.DAT is taken)");
    EXPECT_TRUE(fs::is_symlink(linked / "Z.DAT"));
    EXPECT_FALSE(fs::exists(folder.Path() / "nowhere"));
  }
  EXPECT_EQ(ReadFileBytes(folder.Path() / "FRESH.DAT"), fresh);
  // A write cut short leaves nothing: the file size limit, which the program inherits,
  // stops a 5,000-byte object but not the lines it prints (the test catches them in files).
  ObjectFileParts big;
  big.flagsByte0 = 0x01;
  big.name = "BIG";
  big.decoded.assign(5000, 0x2A);
  big.encoding = 0;
  SavedGameParts large;
  large.packed = {BuildObjectFile(big)};
  const std::string carrier = files / "large.sv6";
  WriteFileBytes(carrier, BuildSavedGame(large));
  const fs::path limited = folder.Path() / "limited";
  fs::create_directory(limited);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = 1000;
  const auto oldHandler = std::signal(SIGXFSZ, SIG_DFL);  // the program itself takes the signal's place
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const ProgramRun cut = Cli({"extract", carrier, "--into", limited.string()});
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(cut.exit, 1);
  EXPECT_EQ(cut.out.substr(0, cut.out.find('\n')), "BIG: failed, writing BIG.DAT failed: " + SystemErrorMessage(EFBIG));
  EXPECT_TRUE(fs::is_empty(limited));
#endif

  // Files that cannot be read (the usage errors are with park's).
  EXPECT_EQ(Cli({"extract", folder / "FRESH.DAT", "--into", folder.Path().string()}).exit, 2);
  EXPECT_EQ(Cli({"extract", park, "--into", folder / "missing"}).exit, 2);
  EXPECT_EQ(Cli({"extract", "--into", folder.Path().string(), park}).exit, 1) << "BROKEN again";
  EXPECT_EQ(std::count_if(fs::directory_iterator(folder.Path()), fs::directory_iterator(),
                          [](const fs::directory_entry& item) { return item.path().extension() == ".part"; }),
            0)
      << "nothing left beside the objects";
}

// Control characters in names reach no terminal: shown as \xNN in the table and in
// extract's lines, escaped by JSON's rules in JSON.
TEST_F(CliParkTest, ControlCharactersInNamesAreShownSafely) {
  const Bytes odd = KitObjectFile("A\x1B[2J", 3);
  SavedGameParts recipe;
  recipe.packed = {odd};
  recipe.listSlots[0] = EntryOfObjectFile(odd);
  const std::string park = files / "odd.sv6";
  WriteFileBytes(park, BuildSavedGame(recipe));
  const ProgramRun table = Cli({"park", park});
  EXPECT_EQ(table.out.find('\x1B'), std::string::npos);
  EXPECT_NE(table.out.find("\nPacked  A\\x1B[2J  "), std::string::npos) << table.out;
  EXPECT_EQ(NeedsByName(ParkJson({park})).count("A\x1B[2J"), 1u);
  const ProgramRun extract = Cli({"extract", park, "--into", folder.Path().string()});
  EXPECT_EQ(extract.out.substr(0, extract.out.find('\n')), "A\\x1B[2J: written as A_[2J.DAT");
  const ProgramRun tsv = Cli({"park", "--format", "tsv", park});
  EXPECT_EQ(tsv.out.find('\x1B'), std::string::npos);
}

}  // namespace
