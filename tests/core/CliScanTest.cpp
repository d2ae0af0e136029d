// quarvel-cli scan, run as the built program over folders written by the test kit.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kit/ControlCharacters.h"
#include "kit/Corpus.h"
#include "kit/ObjectBuilder.h"
#include "kit/ObjectFileBuilder.h"
#include "kit/SampleFolder.h"
#include "kit/TestSystem.h"
#include "objfile/KnownObjects.h"
#include "objfile/ObjectFile.h"
#include "objfile/Verify.h"
#include "platform/FolderSearch.h"

using namespace quarvel;

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using CliRun = ProgramRun;

// Runs quarvel-cli with the arguments, stdout and stderr caught. A program that hangs
// fails the test instead of stalling the suite.
CliRun RunCli(const std::vector<std::string>& args) {
  // A timeout is recorded with ADD_FAILURE, which does not leave the function, so the run still
  // goes back to the caller and its later checks work on whatever output was caught.
  CliRun run = RunProgram(QUARVEL_CLI_PATH, args);
  if (run.timedOut) ADD_FAILURE() << "quarvel-cli did not end in time";
  return run;
}

// Puts `scan --format json` in front of the caller's arguments and returns the parsed stdout. The
// exit code goes out through `exit` only when a pointer is given, and it is not judged here.
// Output that is not JSON fails the test but still returns, as a discarded value, so callers that
// index into the rows assert their size first.
json RunJson(const std::vector<std::string>& args, int* exit = nullptr) {
  std::vector<std::string> all{"scan", "--format", "json"};
  all.insert(all.end(), args.begin(), args.end());
  CliRun run = RunCli(all);
  if (exit) *exit = run.exit;
  // The last argument turns exceptions off: bad output gives a discarded value instead of a throw,
  // so the failure message below can show stdout and stderr.
  json document = json::parse(run.out, nullptr, false);
  EXPECT_FALSE(document.is_discarded()) << "not JSON: " << run.out << run.err;
  return document;
}

// TSV rows as column name -> cell, from the header line.
std::vector<std::map<std::string, std::string>> ParseTsv(const std::string& text) {
  // Works in two passes: first all lines are cut into cells, then each line after the first is
  // keyed by the header's cells. Empty text, or a header alone, gives no rows. Lines are cut at
  // every newline and cells at every tab, so the result is right only if the program escapes those
  // characters inside texts; a raw newline in a cell would show up as an extra row.
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cells;
    size_t start = 0;
    // Each tab closes one cell, and what follows the last tab is added after the loop. Empty cells
    // are therefore kept: "a, tab, tab, b" gives "a", "" and "b", and a trailing tab gives an
    // empty last cell.
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
      cells.push_back(line.substr(start, tab - start));
    cells.push_back(line.substr(start));
    lines.push_back(cells);
  }
  std::vector<std::map<std::string, std::string>> rows;
  for (size_t i = 1; i < lines.size(); ++i) {
    std::map<std::string, std::string> row;
    // Stops at the shorter of header and line. A line with too few cells lacks its last columns,
    // and a test that reads one with at() then throws instead of comparing an empty text.
    for (size_t c = 0; c < lines[0].size() && c < lines[i].size(); ++c) row[lines[0][c]] = lines[i][c];
    rows.push_back(row);
  }
  return rows;
}

// Object texts as the program must write them: Latin-1 letters become UTF-8. The texts
// these tests compare this way hold no bytes 0x80 to 0x9F (those are checked one by one).
std::string Utf8Of(const std::string& text) {
  // Bytes below 0x80 are copied, the others become two bytes: the top two bits go into the lead
  // byte, the low six into the continuation byte. For 0xE9 that is 0xC0 | 3 = 0xC3 and 0x80 | 0x29
  // = 0xA9.
  std::string out;
  for (char c : text) {
    const auto byte = uint8_t(c);
    if (byte < 0x80) {
      out += c;
    } else {
      // Windows-1252 and Latin-1 differ in this range: 0x80 is the euro sign, which takes three
      // bytes in UTF-8, so the two-byte rule below would give a wrong expectation. The failure
      // makes such a test text show up at once.
      if (byte < 0xA0) ADD_FAILURE() << "no oracle for byte " << int(byte);
      out += char(0xC0 | (byte >> 6));
      out += char(0x80 | (byte & 0x3F));
    }
  }
  return out;
}

// Eight upper-case hexadecimal digits with leading zeros, the form in which the scan writes
// checksums: 0x1A2B becomes "00001A2B". The buffer holds the eight digits and the closing zero.
std::string Hex8(uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", unsigned(value));
  return text;
}

// The status number is the index into this array, so the order must follow the numeric values of
// Error, Warning and Ok.
constexpr const char* kStatusTexts[] = {"Error", "Warning", "Ok"};
constexpr char kCannotOpen[] = "Cannot be opened.";

void WriteObject(const std::string& path, const ObjectFileParts& fileParts) { WriteFileBytes(path, BuildObjectFile(fileParts)); }

// The starting point for the hand-made files: a small scenery object marked as custom, which a
// scan lists as Ok. Tests change single fields of the returned parts, such as the checksum, the
// encoding or the flags byte, before writing them, so the outcome can be traced to that change.
ObjectFileParts GoodObject(const std::string& name, const std::string& text = "Good object") {
  ObjectFileParts fileParts;
  fileParts.flagsByte0 = FlagsByte(SmallScenery, kSourceCodeCustom);
  fileParts.name = name;
  fileParts.decoded = BuildObjectData(SampleObject(SmallScenery, text, 1));
  return fileParts;
}

}  // namespace

// The kit's list of what it wrote is the oracle. It is sorted into the program's order and then
// walked once, in step with the JSON rows, the JSON unlisted files and the TSV lines, so the order
// of the output is checked along with its contents.
TEST(CliScan, SampleFolderRowsEqualTheExpectedList) {
  TempFolder temp;
  ASSERT_FALSE(temp.Path().empty());
  const fs::path folder = temp.Path() / "ObjData";
  std::vector<SampleExpectation> expected;
  // An exception from the kit ends the test here with its own message, so trouble in writing the
  // folder is not taken for a fault in the scan.
  try {
    expected = WriteSampleFolder(folder);
  } catch (const std::exception& e) {
    FAIL() << "the test kit could not write the sample folder: " << e.what();
  }
  // Rows are compared by position below, so the expectations need the order the program uses: by
  // file name, compared byte by byte.
  std::sort(expected.begin(), expected.end(),
            [](const auto& a, const auto& b) { return a.fileName < b.fileName; });
  // The totals the program must report. Files of kind OtherFile do not count as seen, and an error
  // status counts only for a file that is listed.
  size_t errors = 0, listed = 0, seen = 0;
  for (const auto& e : expected) {
    if (e.kind == SampleKind::OtherFile) continue;
    ++seen;
    if (e.listed) ++listed;
    if (e.listed && e.status == Error) ++errors;
  }

  int exit = -1;
  json document = RunJson({"--all", folder.string()}, &exit);
  EXPECT_EQ(exit, errors ? 1 : 0);
  const CliRun tsvRun = RunCli({"scan", "--all", "--format", "tsv", folder.string()});
  const auto tsv = ParseTsv(tsvRun.out);
  // These sizes are asserted, not merely expected, because the loop below indexes all three lists
  // by position and must not run past their ends.
  ASSERT_EQ(tsv.size(), seen) << tsvRun.out;
  ASSERT_EQ(document["rows"].size(), listed);
  ASSERT_EQ(document["unlisted"].size(), seen - listed);

  // One cursor for each list: `row` for the JSON rows, `unlisted` for the JSON files without a
  // row, `line` for the TSV lines. `line` moves only for listed files, since TSV puts the unlisted
  // ones after all the others; the short loop further down takes up from there.
  size_t row = 0, unlisted = 0, line = 0;
  for (const auto& e : expected) {
    if (e.kind == SampleKind::OtherFile) continue;
    const std::string path = (folder / e.fileName).string();
    if (!e.listed) {
      // A folder with a matching name is reported with the fixed open failure, whatever the
      // expectation's own details say.
      const std::string message = e.kind == SampleKind::Folder ? kCannotOpen : e.details;
      json& u = document["unlisted"][unlisted++];
      EXPECT_EQ(u["path"], path);
      EXPECT_EQ(u["message"], message) << e.fileName;
      continue;
    }
    json& r = document["rows"][row++];
    const auto& t = tsv[line++];
    SCOPED_TRACE(e.fileName);
    EXPECT_EQ(r["path"], path);
    EXPECT_EQ(r["status"], ScanStatus(e));
    EXPECT_EQ(r["source"], e.source);
    EXPECT_EQ(r["type"], e.type);
    EXPECT_EQ(r["details"], Utf8Of(ScanDetails(e)));
    EXPECT_EQ(r["name"], Utf8Of(e.name));
    EXPECT_EQ(r["stringText"], Utf8Of(e.text));
    EXPECT_EQ(r["imageCount"], e.imageCount);
    EXPECT_EQ(r["imageDirectoryOffset"], e.imageDirectoryOffset);
    EXPECT_EQ(r["decodedSize"], e.decodedSize);
    EXPECT_EQ(r["fileSize"], e.fileSize);
    EXPECT_EQ(r["checksum"], Hex8(e.checksum));
    EXPECT_EQ(r["md5"], e.md5Text);
    EXPECT_EQ(r["sourceText"], ObjectSourceText(e.source));
    // An object may carry a type number beyond the known ones. Its row keeps the number but has an
    // empty text, and ObjectTypeText is not asked for it.
    EXPECT_EQ(r["typeText"], (e.type < kObjectTypeCount ? ObjectTypeText(e.type) : ""));
    EXPECT_EQ(r["statusText"], kStatusTexts[ScanStatus(e)]);

    // The tab-separated form carries the same fields, texts escaped.
    EXPECT_EQ(t.at("listed"), "1");
    EXPECT_EQ(t.at("path"), TsvEscaped(path));
    EXPECT_EQ(t.at("status"), std::to_string(ScanStatus(e)));
    EXPECT_EQ(t.at("source"), std::to_string(e.source));
    EXPECT_EQ(t.at("type"), std::to_string(e.type));
    EXPECT_EQ(t.at("details"), TsvEscaped(Utf8Of(ScanDetails(e))));
    EXPECT_EQ(t.at("name"), TsvEscaped(Utf8Of(e.name)));
    EXPECT_EQ(t.at("stringText"), TsvEscaped(Utf8Of(e.text)));
    EXPECT_EQ(t.at("imageCount"), std::to_string(e.imageCount));
    EXPECT_EQ(t.at("imageDirectoryOffset"), std::to_string(e.imageDirectoryOffset));
    EXPECT_EQ(t.at("decodedSize"), std::to_string(e.decodedSize));
    EXPECT_EQ(t.at("fileSize"), std::to_string(e.fileSize));
    EXPECT_EQ(t.at("checksum"), Hex8(e.checksum));
    EXPECT_EQ(t.at("md5"), e.md5Text);
  }
  for (; line < tsv.size(); ++line) EXPECT_EQ(tsv[line].at("listed"), "0") << "unlisted files come last";

  json& summary = document["summary"];
  EXPECT_EQ(summary["seen"], seen);
  EXPECT_EQ(summary["listed"], listed);
  EXPECT_EQ(summary["error"], errors);
  EXPECT_EQ(summary["unlisted"], seen - listed);

  // Without --verify the catalogue texts go, everything else stays.
  json plain = RunJson({"--noverify", folder.string()});
  ASSERT_EQ(plain["rows"].size(), listed);
  // Leaving out the catalogue check must neither add nor drop a row, so the walk starts again at
  // the first row and meets the same listed files in the same order.
  row = 0;
  for (const auto& e : expected) {
    if (e.kind != SampleKind::ObjectFile || !e.listed) continue;
    const std::string details = plain["rows"][row++]["details"];
    EXPECT_EQ(details.find("Verification failed"), std::string::npos) << e.fileName;
    // Where the full check reported a catalogue mismatch, only the absence of that text is tested.
    // All other details must be equal to those of the full check, so --noverify cannot hide a
    // different finding.
    if (e.details.find("Verification failed") == std::string::npos) {
      EXPECT_EQ(details, ScanDetails(e)) << e.fileName;
    }
  }
}

// The exit code has three values: 0 when nothing is wrong, which includes an empty folder, 1 when
// the scan found errors in files, and 2 when the command could not be carried out as asked.
TEST(CliScan, ExitCodesAndUsageErrors) {
  TempFolder temp;
  ASSERT_FALSE(temp.Path().empty());
  fs::create_directories(temp.Path() / "good");
  fs::create_directories(temp.Path() / "bad");
  fs::create_directories(temp.Path() / "empty");
  WriteObject(temp / "good/A.DAT", GoodObject("GOOD"));
  // The bad folder gets a good file as well, so the case shows that one error among several files
  // is enough for exit code 1.
  ObjectFileParts badChecksum = GoodObject("BADCRC");
  badChecksum.checksum = 0x12345678;
  WriteObject(temp / "bad/B.DAT", badChecksum);
  WriteObject(temp / "bad/A.DAT", GoodObject("GOOD"));
  const std::string missing = temp / "no-such-folder";

  // `err` is a piece of text that stderr must contain. The empty string is found in any text, so
  // the cases that use it test the exit code alone.
  struct Case { std::vector<std::string> args; int exit; const char* err; };
  const Case cases[] = {
      {{"scan", temp / "good"}, 0, ""},
      {{"scan", temp / "bad"}, 1, ""},
      {{"scan", temp / "empty"}, 0, ""},
      {{"scan"}, 2, "no PATH"},
      {{"scan", "--format", "xml", temp / "good"}, 2, "xml"},
      {{"scan", "--format"}, 2, "--format"},
      {{"scan", "--language", "abc", temp / "good"}, 2, "abc"},
      {{"scan", "--language=12x", temp / "good"}, 2, "12x"},
      {{"scan", "--bogus", temp / "good"}, 2, "--bogus"},
      {{"scan", "--all=1", temp / "good"}, 2, "--all"},
      {{"scan", temp / "good", missing}, 2, "no-such-folder"},
      {{"frobnicate"}, 2, "frobnicate"},
      {{}, 2, "Usage"},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    const CliRun run = RunCli(c.args);
    EXPECT_EQ(run.exit, c.exit) << line << "\n" << run.err;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << line << "\n" << run.err;
    // A refused command prints nothing on stdout. That holds for the case with one good and one
    // missing path too: no rows for the good folder may come out before the missing one is
    // noticed.
    if (c.exit == 2) {
      EXPECT_EQ(run.out, "") << line;
    }
  }

  // Every way of asking for the program's help, the Windows ones included, gets it.
  for (const char* ask : {"help", "--help", "-h", "/?", "-?"}) {
    const CliRun run = RunCli({ask});
    EXPECT_EQ(run.exit, 0) << ask << "\n" << run.err;
    // rfind with start position 0 can match only at the very beginning, so this tests that the
    // output starts with the usage line, not that it appears somewhere.
    EXPECT_EQ(run.out.rfind("Usage: quarvel-cli COMMAND", 0), 0u) << ask << "\n" << run.out;
    EXPECT_EQ(run.err, "") << ask;
  }

  const CliRun help = RunCli({"scan", "--help"});
  EXPECT_EQ(help.exit, 0);
  for (const char* option : {"--language", "--custom", "--noverify", "--all", "--format", "--help", "tsv", "json"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

// The folder holds one sound object and several entries that match *.DAT but cannot be listed,
// each for a different reason. notes.txt holds a sound object as well, but its extension keeps it
// out of the folder scan and out of the count of files seen.
TEST(CliScan, AllReportsUnlistedFilesAndSingleFilesAreChecked) {
  TempFolder temp;
  ASSERT_FALSE(temp.Path().empty());
  WriteObject(temp / "good.DAT", GoodObject("GOOD"));
  ObjectFileParts broken = GoodObject("BROKEN");
  broken.encoding = 7;
  WriteObject(temp / "broken.dat", broken);
  // The mixed-case extension shows that the name pattern ignores case, and the file without any
  // bytes gets a message of its own, apart from the one for damaged data.
  WriteFileBytes(temp / "empty.DaT", {});
  fs::create_directory(temp.Path() / "Sub.DAT");
  // Named pipes depend on the platform, so the expected counts below come in two forms: five files
  // seen with the pipe, four without it.
  const bool pipe = FoldersHoldNamedPipes();
  if (pipe) {
    ASSERT_TRUE(MakeNamedPipe(temp / "pipe.DAT")) << "a named pipe is refused, not waited on";
  }
  WriteObject(temp / "notes.txt", GoodObject("NOTES"));

  json plain = RunJson({temp.Path().string()});
  // Counts the key, not the entries: without --all the array must be absent, not just empty.
  EXPECT_EQ(plain.count("unlisted"), 0u) << "unlisted files only with --all";
  json document = RunJson({"--all", temp.Path().string()});
  ASSERT_EQ(document["rows"].size(), 1u);
  EXPECT_EQ(document["rows"][0]["path"], temp / "good.DAT");
  // Listed in byte order, in which upper-case letters come before lower-case ones: "Sub.DAT",
  // "broken.dat", "empty.DaT". "pipe.DAT" sorts after these, which is why it can simply be
  // appended.
  json expectedUnlisted = json::array({
      {{"path", temp / "Sub.DAT"}, {"message", kCannotOpen}},
      {{"path", temp / "broken.dat"}, {"message", "Decompression failed"}},
      {{"path", temp / "empty.DaT"}, {"message", "File mapping error."}},
  });
  if (pipe) expectedUnlisted.push_back({{"path", temp / "pipe.DAT"}, {"message", kCannotOpen}});
  EXPECT_EQ(document["unlisted"], expectedUnlisted);
  EXPECT_EQ(document["summary"]["seen"], pipe ? 5 : 4);

  // The table names files, not paths, and ends with the summary.
  const CliRun table = RunCli({"scan", "--all", temp.Path().string()});
  EXPECT_EQ(table.exit, 1) << "files not listed are problems found";
  // The blanks on both sides show that the name fills its cell alone. The full path must not
  // appear for a listed file, while a file that is not listed is named by its full path in front
  // of the reason.
  EXPECT_NE(table.out.find("  good.DAT  "), std::string::npos) << table.out;
  EXPECT_EQ(table.out.find(temp / "good.DAT"), std::string::npos) << table.out;
  EXPECT_NE(table.out.find(temp / "broken.dat" + ": Decompression failed"), std::string::npos) << table.out;
  const std::string summary = pipe ? "5 files seen, 1 listed (1 Ok, 0 Warning, 0 Error), 4 not listed\n"
                                   : "4 files seen, 1 listed (1 Ok, 0 Warning, 0 Error), 3 not listed\n";
  EXPECT_NE(table.out.find(summary), std::string::npos) << table.out;

  // A file named by itself, relative to the current folder, even without the extension.
  const fs::path saved = fs::current_path();
  // The relative names below resolve against the folder the program inherits from this process.
  // The old folder is set again right after the run and before the ASSERT, which would otherwise
  // end the test with the whole process still in the temporary folder.
  fs::current_path(temp.Path());
  json single = RunJson({"notes.txt", "./good.DAT", "good.DAT"});
  fs::current_path(saved);
  // Three arguments give two rows, because "./good.DAT" and "good.DAT" lead to the same file. Rows
  // carry full paths and are sorted, so good.DAT comes first although notes.txt was named first.
  ASSERT_EQ(single["rows"].size(), 2u) << "each file once";
  EXPECT_EQ(single["rows"][0]["path"], temp / "good.DAT");
  EXPECT_EQ(single["rows"][1]["path"], temp / "notes.txt");
  // Object names come out at their full stored width of eight characters: the five letters of
  // NOTES and three blanks.
  EXPECT_EQ(single["rows"][1]["name"], "NOTES   ");
}

TEST(CliScan, CustomAndNoverifyChangeTheRows) {
  TempFolder temp;
  ASSERT_FALSE(temp.Path().empty());
  // A game object that carries a catalogue name but other data: a catalogue warning.
  const auto catalogue = KnownObjectCatalogue();
  // Takes whichever game object the catalogue lists first, so the test does not depend on a
  // certain entry. The catalogue stays in a variable because the iterator is compared with its end
  // and read afterwards.
  const auto known = std::find_if(catalogue.begin(), catalogue.end(), [](const KnownObject& k) { return k.source == Game; });
  ASSERT_NE(known, catalogue.end());
  ObjectFileParts game = GoodObject(known->name);
  game.flagsByte0 = FlagsByte(SmallScenery, kSourceCodeGame);
  WriteObject(temp / "GAME.DAT", game);
  WriteObject(temp / "MINE.DAT", GoodObject("MINE"));
  const std::string folder = temp.Path().string();

  json standard = RunJson({folder});
  ASSERT_EQ(standard["rows"].size(), 2u);
  // GAME.DAT sorts before MINE.DAT, so row 0 is the game object here and in the --noverify run
  // below.
  EXPECT_EQ(standard["rows"][0]["status"], Warning);
  EXPECT_EQ(standard["rows"][0]["details"].get<std::string>().rfind("Verification failed:", 0), 0u)
      << standard["rows"][0]["details"];

  json noverify = RunJson({"--noverify", folder});
  ASSERT_EQ(noverify["rows"].size(), 2u);
  EXPECT_EQ(noverify["rows"][0]["status"], Ok);
  EXPECT_EQ(noverify["rows"][0]["details"], "");

  // With --custom the game object moves from the rows to the unlisted files, and its message names
  // the option so that a user can tell why the file is missing.
  json custom = RunJson({"--custom", "--all", folder});
  ASSERT_EQ(custom["rows"].size(), 1u);
  EXPECT_EQ(custom["rows"][0]["path"], temp / "MINE.DAT");
  ASSERT_EQ(custom["unlisted"].size(), 1u);
  EXPECT_EQ(custom["unlisted"][0]["path"], temp / "GAME.DAT");
  EXPECT_NE(custom["unlisted"][0]["message"].get<std::string>().find("--custom"), std::string::npos);
}

TEST(CliScan, LanguageIsDecimalOrHexadecimal) {
  TempFolder temp;
  ASSERT_FALSE(temp.Path().empty());
  KitObject object = SampleObject(SmallScenery, "L0", 0);
  ASSERT_FALSE(object.strings.empty());
  // Adds four more languages to the object's first string, beside the text for language 0. Each
  // text spells its language number in decimal, so the text in the row tells which number the
  // option was read as.
  for (int language : {2, 10, 12, 26}) object.strings[0].push_back({uint8_t(language), "L" + std::to_string(language)});
  ObjectFileParts fileParts = GoodObject("LANG");
  fileParts.decoded = BuildObjectData(object);
  const std::string file = temp / "LANG.DAT";
  WriteObject(file, fileParts);

  struct Case { const char* value; const char* text; };  // text null: a usage error
  // Only the prefix 0x or 0X makes a number hexadecimal: "0X1a" is 26, while "010" is 10 and not
  // octal 8. The value must fit a signed 32-bit integer, so 2147483647 is taken and 2147483648
  // refused. Blanks, a sign after the prefix or other trailing characters are usage errors. A
  // valid number the object has no text for is no error; the row's text is then empty.
  const Case cases[] = {
      {"0", "L0"},       {"12", "L12"},     {"0x0C", "L12"},   {"0X1a", "L26"},   {"010", "L10"},
      {"+2", "L2"},      {"-3", ""},        {"2147483647", ""}, {"-2147483648", ""},
      {"2147483648", nullptr}, {"", nullptr}, {"abc", nullptr}, {"0x", nullptr}, {" 1", nullptr},
      {"1 ", nullptr},   {"0x-1", nullptr}, {"1e2", nullptr},
  };
  for (const auto& c : cases) {
    const CliRun run = RunCli({"scan", "--format", "json", "--language", c.value, file});
    if (c.text == nullptr) {
      EXPECT_EQ(run.exit, 2) << '"' << c.value << '"';
      continue;
    }
    EXPECT_EQ(run.exit, 0) << c.value << run.err;
    json document = json::parse(run.out, nullptr, false);
    EXPECT_EQ(document["rows"][0]["stringText"], c.text) << c.value;
  }
  json joined = RunJson({"--language=0xa", file});
  EXPECT_EQ(joined["rows"][0]["stringText"], "L10");
}

TEST(CliScan, TextsAreUtf8AndTabSeparatedTextsAreEscaped) {
  TempFolder temp;
  ASSERT_FALSE(temp.Path().empty());
  // Every byte Windows-1252 treats specially: 0x80 the euro sign, 0x81 undefined (kept as
  // the control character of that value), 0x99 the trade mark sign, 0x9F Y with diaeresis.
  ObjectFileParts fileParts = GoodObject("AB\xE9\x80", "Caf\xE9 \x80\x81\x99\x9F\r\nTab\there\\");
  WriteObject(temp / "TEXT.DAT", fileParts);

  json document = RunJson({temp / "TEXT.DAT"});
  ASSERT_EQ(document["rows"].size(), 1u);
  json& row = document["rows"][0];
  // The padding to eight counts the stored bytes, not the UTF-8 ones: the name has four bytes, so
  // four blanks follow, although its letters take seven bytes once converted.
  EXPECT_EQ(row["name"], "AB\xC3\xA9\xE2\x82\xAC    ");
  // Byte by byte: 0xE9 becomes C3 A9, 0x80 becomes E2 82 AC, 0x81 becomes C2 81, 0x99 becomes E2
  // 84 A2 and 0x9F becomes C5 B8. Line ends, the tab and the backslash come back unchanged, since
  // the JSON parser has undone their escapes.
  const std::string text = "Caf\xC3\xA9 \xE2\x82\xAC\xC2\x81\xE2\x84\xA2\xC5\xB8\r\nTab\there\\";
  EXPECT_EQ(row["stringText"], text);
  EXPECT_EQ(row["details"], "Invalid name!");
  EXPECT_EQ(row["statusText"], "Warning");
  // One less than the 21 columns of the TSV header below: `listed` has no field in JSON, where
  // separate arrays hold the rows and the unlisted files. A new field has to be added to both
  // expectations.
  EXPECT_EQ(row.size(), 20u) << row.dump();

  const CliRun tsv = RunCli({"scan", "--format", "tsv", temp / "TEXT.DAT"});
  EXPECT_EQ(tsv.out.substr(0, tsv.out.find('\n')),
            "listed\tstatus\tstatusText\tsource\tsourceText\ttype\ttypeText\tchecksum\tmd5\timageCount\t"
            "decodedSize\tfileSize\timageDirectoryOffset\tpath\tdetails\tname\tstringText\t"
            "format\tidentifier\tversion\tauthors");
  const auto rows = ParseTsv(tsv.out);
  ASSERT_EQ(rows.size(), 1u) << tsv.out;
  EXPECT_EQ(rows[0].at("stringText"), TsvEscaped(text));
  EXPECT_EQ(rows[0].at("stringText").find_first_of("\t\r\n"), std::string::npos);
  // The expected checksum is computed by the kit from the flags byte, the name padded to its
  // stored width and the decoded data, so it does not rest on the program's own result.
  EXPECT_EQ(rows[0].at("checksum"), Hex8(KitChecksum(fileParts.flagsByte0, PadName(fileParts.name), fileParts.decoded)));
  // In the TSV form the summary goes to stderr, which leaves stdout with nothing but the header
  // and the rows. The table form prints it on stdout.
  EXPECT_NE(tsv.err.find("1 file seen, 1 listed (0 Ok, 1 Warning, 0 Error), 0 not listed"), std::string::npos)
      << tsv.err;
}

// Compares two sets for each folder of the corpus: the files whose names match *.DAT, and the
// paths the scan gives as rows or as unlisted files. A file dropped without a word, or one
// reported that does not belong, makes them differ.
TEST(CliScan, EveryCorpusFileGetsARowOrAReason) {
  const fs::path corpus = CorpusCopy(QUARVEL_SHARED_DIR);
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    if (!entry.is_directory()) continue;
    std::set<std::string> files;
    for (const auto& file : fs::directory_iterator(entry.path()))
      if (MatchesNamePattern("*.DAT", file.path().filename().string().c_str())) files.insert(file.path().string());

    int exit = -1;
    json document = RunJson({"--all", entry.path().string()}, &exit);
    // Real files may well have errors, so 0 and 1 are both fine; 2 would mean that the scan itself
    // could not be done.
    EXPECT_TRUE(exit == 0 || exit == 1) << entry.path() << " exit " << exit;
    std::set<std::string> reported;
    for (json& row : document["rows"]) reported.insert(row["path"].get<std::string>());
    for (json& u : document["unlisted"]) {
      reported.insert(u["path"].get<std::string>());
      EXPECT_FALSE(u["message"].get<std::string>().empty()) << u["path"];
    }
    EXPECT_EQ(reported, files) << entry.path();
    EXPECT_EQ(document["summary"]["seen"], files.size());
  }
}

namespace {

// Where `needle` begins in `line`, counted in characters (UTF-8 lead bytes).
size_t ColumnOf(const std::string& line, const std::string& needle) {
  // Continuation bytes have the form 10xxxxxx and are skipped, so each character counts once, by
  // its first byte. In "Café X" the X is at byte 6 but in column 5, because the é takes two bytes.
  // A text that is not found gives npos.
  const size_t at = line.find(needle);
  if (at == std::string::npos) return std::string::npos;
  return size_t(std::count_if(line.begin(), line.begin() + std::ptrdiff_t(at),
                              [](char c) { return (uint8_t(c) & 0xC0) != 0x80; }));
}

}  // namespace

TEST(CliScan, EveryFileNotListedCountsAndIsAProblem) {
  TempFolder temp;
  fs::create_directories(temp.Path() / "damaged");
  WriteFileBytes(temp / "damaged/A.DAT", std::vector<uint8_t>{1, 2, 3});
  ObjectFileParts broken = GoodObject("BROKEN");
  broken.encoding = 7;
  WriteObject(temp / "damaged/B.DAT", broken);

  const fs::path longFolder = temp.Path() / "long";
  fs::create_directories(longFolder);
  WriteObject((longFolder / "GOOD.DAT").string(), GoodObject("GOOD"));
  // A full path of exactly 260 bytes: one more than a path buffer holds with its zero.
  const std::string longPath = (longFolder / (std::string(kMaxPath - longFolder.string().size() - 5, 'L') + ".DAT")).string();
  // The 5 taken off in the name's length stands for the separator and ".DAT", so folder,
  // separator, the run of L and the extension add up to exactly kMaxPath.
  ASSERT_EQ(longPath.size(), kMaxPath);
  std::ofstream(longPath) << "x";
  // Some systems refuse a path of this length. The checks on it run only if the file really came
  // into being.
  const bool longMade = fs::exists(longPath);

  // A game object with extra bytes, left out by --custom: for that reason only.
  fs::create_directories(temp.Path() / "custom");
  ObjectFileParts game = GoodObject("QVGAME");
  game.flagsByte0 = FlagsByte(SmallScenery, kSourceCodeGame);
  game.extraBytes = {0, 0};
  WriteObject(temp / "custom/GAME.DAT", game);
  WriteObject(temp / "custom/MINE.DAT", GoodObject("MINE"));

  int exit = -1;
  // Neither file gets a row, so there is no row with an error status; the exit code of 1 comes
  // from the unlisted files alone.
  json damaged = RunJson({"--all", temp / "damaged"}, &exit);
  EXPECT_EQ(exit, 1) << "nothing could be checked";
  EXPECT_EQ(damaged["summary"]["unlisted"], 2);
  EXPECT_EQ(RunCli({"scan", temp / "damaged"}).exit, 1) << "with or without --all";

  if (longMade) {
    json scanned = RunJson({"--all", longFolder.string()}, &exit);
    EXPECT_EQ(exit, 1);
    EXPECT_EQ(scanned["rows"].size(), 1u);
    EXPECT_EQ(scanned["unlisted"], json::array({{{"path", longPath}, {"message", "Path too long: 260 bytes or more."}}}));
    EXPECT_EQ(scanned["summary"]["seen"], 2);
    EXPECT_EQ(scanned["summary"]["unlisted"], 1);
    const CliRun table = RunCli({"scan", longFolder.string()});
    EXPECT_EQ(table.exit, 1);
    EXPECT_NE(table.out.find("2 files seen, 1 listed (1 Ok, 0 Warning, 0 Error), 1 not listed"), std::string::npos)
        << table.out;
  }

  // Here an unlisted file does not raise the exit code, unlike the damaged ones above, because the
  // user asked for it to be left out. The message must give that reason and not mention the extra
  // bytes.
  json custom = RunJson({"--custom", "--all", temp / "custom"}, &exit);
  EXPECT_EQ(exit, 0) << "left out by --custom is no problem";
  ASSERT_EQ(custom["unlisted"].size(), 1u);
  EXPECT_EQ(custom["unlisted"][0]["message"], "Left out by --custom (a game or expansion object).");
}

TEST(CliScan, APathThatCannotBeReadExitsTwo) {
  TempFolder temp;
  WriteObject(temp / "GOOD.DAT", GoodObject("GOOD"));
  WriteObject(temp / "LOCKED.DAT", GoodObject("LOCKED"));
  WriteObject(temp / "SECRET.DAT", GoodObject("SECRET"));
  // Holds the file open as a writer until the test ends, so it is still locked when each of the
  // commands below tries to read it.
  FileHold writer(temp / "LOCKED.DAT", FileHold::Writer);
  ASSERT_TRUE(writer.Held());
  struct Case { std::string path, why; };
  // `why` is a text that stderr must contain beside the path. It is empty where only the exit code
  // and the path are tested.
  std::vector<Case> cases = {{temp / "LOCKED.DAT", "locked by another program"}, {temp / "MISSING.DAT", ""}};
  if (FoldersHoldNamedPipes()) {
    ASSERT_TRUE(MakeNamedPipe(temp / "PIPE.DAT"));
    cases.push_back({temp / "PIPE.DAT", "not a regular file"});
  }
  // Unreadable by its mode; whoever may read every file (root) reads it, so it is tried
  // only where the mode keeps this process out.
  fs::permissions(temp.Path() / "SECRET.DAT", fs::perms::none);
  // Tries to open the file to learn whether the mode has any effect on this process. Only if the
  // open fails is the file a case for exit code 2.
  if (!std::ifstream(temp / "SECRET.DAT")) cases.push_back({temp / "SECRET.DAT", ""});

  for (const Case& c : cases) {
    // Each path goes through three commands. For scan a good file comes first, and stdout must
    // still be empty, so the row of the good file may not be printed before the other one fails.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"scan", temp / "GOOD.DAT", c.path}, {"info", c.path}, {"images", "--out", temp / "png", c.path}}) {
      const CliRun run = RunCli(args);
      EXPECT_EQ(run.exit, 2) << args[0] << " " << c.path << "\n" << run.err;
      EXPECT_NE(run.err.find(c.path), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(c.why), std::string::npos) << run.err;
      if (args[0] != "images") {
        EXPECT_EQ(run.out, "") << args[0] << " " << c.path;
      }
    }
  }
  // The loop holds only EXPECT checks, which do not leave the test, so the owner's access is given
  // back even when some of them fail.
  fs::permissions(temp.Path() / "SECRET.DAT", fs::perms::owner_all);
}

TEST(CliScan, ControlCharactersNeverReachTheTerminal) {
  TempFolder temp;
  // ESC, BEL and DEL in the name; escape sequences, BEL and an undefined Windows-1252
  // byte (the C1 control U+0081) in the text.
  WriteObject(temp / "TEXT.DAT", GoodObject("A\x1B" "B\x07\x7F", "Red \x1B[31m alert\x81 \x1B]0;title\x07 end"));
  // File names with ESC, a lead byte and a stray continuation byte, where the file system
  // takes such names.
  const std::string odd = temp / "ODD\x1B[2J\xE9\xA9.DAT";
  WriteObject(temp / "PLAIN.DAT", GoodObject("PLAIN"));
  std::error_code made;
  {
    // The inner block closes the probe before WriteObject writes the same path. If the file system
    // refuses the name, no file appears and `oddMade` turns off the checks that need it.
    std::ofstream probe(odd);
  }
  const bool oddMade = fs::exists(odd, made);
  if (oddMade) WriteObject(odd, GoodObject("ODD"));

  const CliRun tsv = RunCli({"scan", "--format", "tsv", temp.Path().string()});
  EXPECT_FALSE(HoldsControlCharacter(tsv.out, true)) << tsv.out;
  const auto rows = ParseTsv(tsv.out);
  // Sorted by name the rows are ODD, where it could be made, then PLAIN and TEXT. The first and
  // the last are therefore used by position below.
  ASSERT_EQ(rows.size(), oddMade ? 3u : 2u) << tsv.out;
  const auto& text = rows.back();  // TEXT.DAT sorts last
  EXPECT_EQ(text.at("name"), "A\\x1BB\\x07\\x7F   ");
  // 0x81 is first converted to U+0081, whose UTF-8 form is C2 81, and then both bytes are escaped;
  // that is why one stored byte shows as two escapes. The printable rest of each sequence stays,
  // as it does nothing without its ESC.
  EXPECT_EQ(text.at("stringText"), "Red \\x1B[31m alert\\xC2\\x81 \\x1B]0;title\\x07 end");
  if (oddMade) {
    // File names are not converted from Windows-1252 as object texts are. E9 A9 is no complete
    // UTF-8 character, so each of the two bytes is escaped as it stands.
    EXPECT_EQ(rows[0].at("path"), TsvEscaped(temp / "ODD") + "\\x1B[2J\\xE9\\xA9.DAT");
  }

  const CliRun table = RunCli({"scan", temp.Path().string()});
  EXPECT_FALSE(HoldsControlCharacter(table.out, false)) << table.out;
  EXPECT_NE(table.out.find("A\\x1BB\\x07\\x7F"), std::string::npos) << table.out;
  // Every row's Type column starts where the header's does, whatever the names' bytes.
  std::istringstream lines(table.out);
  std::string header;
  std::getline(lines, header);
  const size_t typeColumn = ColumnOf(header, "Type");
  size_t rowsSeen = 0;
  // The rows end at an empty line or at the summary. The count checked after the loop makes sure
  // that it did not stop early and leave rows untested.
  for (std::string line; std::getline(lines, line) && !line.empty() && line.find("files seen") == std::string::npos;) {
    EXPECT_EQ(ColumnOf(line, "Small Scenery"), typeColumn) << line;
    ++rowsSeen;
  }
  EXPECT_EQ(rowsSeen, rows.size());
  if (oddMade) {
    EXPECT_NE(table.out.find("ODD\\x1B[2J\\xE9\\xA9.DAT"), std::string::npos) << table.out;
  }

  const CliRun info = RunCli({"info", temp / "TEXT.DAT"});
  EXPECT_EQ(info.exit, 0);
  EXPECT_FALSE(HoldsControlCharacter(info.out, false)) << info.out;
  EXPECT_NE(info.out.find("\n  Red \\x1B[31m alert\\xC2\\x81 \\x1B]0;title\\x07 end\n"), std::string::npos) << info.out;

  // JSON escapes by its own rules and stays valid.
  json document = RunJson({temp.Path().string()});
  // The parser has already undone the JSON escapes, so the control characters are expected here in
  // their raw form: the data is kept whole, and only its written form is escaped.
  EXPECT_EQ(document["rows"].back()["stringText"], "Red \x1B[31m alert\xC2\x81 \x1B]0;title\x07 end");

  // Nor do the problems on stderr: a path, an option or a command named with them.
  const std::string hostile = "\x1B]0;title\x07";
  // The same text is used as a path, an option, a format and a command. Each run must show it in
  // escaped form as well as hold no raw control character, so a program that merely dropped the
  // characters or the whole argument would fail.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"scan", temp / hostile}, {"info", temp / hostile}, {"scan", "--" + hostile}, {"images", "--" + hostile},
           {"scan", "--format", hostile}, {hostile}}) {
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.exit, 2) << args[0];
    EXPECT_FALSE(HoldsControlCharacter(run.err, false)) << run.err;
    EXPECT_NE(run.err.find("\\x1B]0;title\\x07"), std::string::npos) << run.err;
  }
}
