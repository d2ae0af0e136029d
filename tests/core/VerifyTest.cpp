#include "objfile/Verify.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "kit/Corpus.h"
#include "kit/ObjectBuilder.h"
#include "kit/ObjectFileBuilder.h"
#include "kit/TestSystem.h"
#include "objfile/KnownObjects.h"
#include "objfile/ObjectFile.h"
#include "platform/InputFile.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

class VerifyTest : public ::testing::Test {
protected:

  // Writes `bytes` as a file and checks it.
  bool Check(const Bytes& bytes, ObjectEntry& entry, const VerifyOptions& options = {}) {
    const fs::path path = dir_ / ("OBJ" + std::to_string(files_++) + ".DAT");
    WriteFileBytes(path, bytes);
    return VerifyObjectPath(path.string().c_str(), entry, options) == VerifyOutcome::Listed;
  }

  TempFolder temp_{"quarvel-verify-"};
  const fs::path dir_ = temp_.Path();
  int files_ = 0;
};

// A small custom object of the given byte 0 that passes every test.
ObjectFileParts GoodParts(uint8_t flagsByte0 = FlagsByte(SmallScenery, kSourceCodeCustom)) {
  ObjectFileParts fileParts;
  fileParts.flagsByte0 = flagsByte0;
  fileParts.name = "GOODOBJ";
  fileParts.decoded = BuildObjectData(SampleObject(flagsByte0 & 0x0F, "A good object", 2));
  return fileParts;
}

struct StatusCase {
  const char* what;
  Bytes file;
  bool listed;
  int32_t status;
  const char* details;
};

TEST_F(VerifyTest, ReportsEachProblemWithItsLevel) {
  auto with = [](auto change) {
    ObjectFileParts fileParts = GoodParts();
    change(fileParts);
    return BuildObjectFile(fileParts);
  };
  const Bytes good = BuildObjectFile(GoodParts());
  const StatusCase kCases[] = {
      {"good custom object", good, true, Ok, ""},
      {"empty file", {}, false, Error, "File mapping error."},
      {"10 bytes", Bytes(good.begin(), good.begin() + 10), false, Error, "File size too small."},
      {"header only", Bytes(good.begin(), good.begin() + 21), false, Error, "File size too small."},
      {"one chunk byte missing", Bytes(good.begin(), good.end() - 1), false, Error, "File size too small."},
      {"length 0xFFFFFFFF", with([](ObjectFileParts& s) { s.length = 0xFFFFFFFFu; }), false, Error,
       "File size too small."},
      {"length wrapping to 0 in 32 bits", with([](ObjectFileParts& s) { s.length = 0xFFFFFFEBu; }), false, Error,
       "File size too small."},
      {"one extra byte", with([](ObjectFileParts& s) { s.extraBytes = {0}; }), true, Warning,
       "File size too large (extra bytes ignored)"},
      {"type 11", with([](ObjectFileParts& s) { s.flagsByte0 = 0x8B; }), false, Error, "Invalid object type."},
      {"type 15 of a custom object", with([](ObjectFileParts& s) { s.flagsByte0 = 0x0F; }), false, Error,
       "Invalid object type."},
      {"source code 3", with([](ObjectFileParts& s) { s.flagsByte0 = 0x31; }), true, Warning,
       "Unknown source: 0x03 "},
      {"source code 15", with([](ObjectFileParts& s) { s.flagsByte0 = 0xF1; }), true, Warning,
       "Unknown source: 0x0F "},
      {"chunk that does not decode", with([](ObjectFileParts& s) { s.chunk = Bytes{0x80, 0x00}; }), false, Error,
       "Decompression failed"},
      {"encoding 4", with([](ObjectFileParts& s) { s.encoding = 4; }), false, Error, "Decompression failed"},
      {"chunk length 0", with([](ObjectFileParts& s) { s.chunk = Bytes{}; }), false, Error, "Decompression failed"},
      {"eight blanks as name", with([](ObjectFileParts& s) { s.name = "        "; }), true, Warning, "Invalid name!"},
      {"wrong stored checksum", with([](ObjectFileParts& s) { s.checksum = 0x12345678u; }), true, Error,
       "Invalid CRC"},
      {"everything but the catalogue",
       with([](ObjectFileParts& s) {
         s.flagsByte0 = 0x51;
         s.name = "A?B";
         s.extraBytes = {1, 2};
         s.checksum = 0;
       }),
       true, Error, "File size too large (extra bytes ignored) / Unknown source: 0x05  / Invalid name! / Invalid CRC"},
      {"an unknown source with extra bytes before decoding fails",
       with([](ObjectFileParts& s) {
         s.flagsByte0 = 0x41;
         s.extraBytes = {1};
         s.chunk = Bytes{0x05, 0x00};
       }),
       false, Error, "File size too large (extra bytes ignored) / Unknown source: 0x04  / Decompression failed"},
  };
  for (const StatusCase& c : kCases) {
    ObjectEntry entry;
    EXPECT_EQ(Check(c.file, entry), c.listed) << c.what;
    EXPECT_EQ(entry.status, c.status) << c.what;
    EXPECT_STREQ(entry.details, c.details) << c.what;
  }
}

TEST_F(VerifyTest, FillsTheEntry) {
  ObjectFileParts fileParts = GoodParts(FlagsByte(Walls, kSourceCodeCustom));
  fileParts.name = "wAl l";
  fileParts.encoding = RleRepeat;
  fileParts.extraBytes = {7, 7, 7};
  const Bytes file = BuildObjectFile(fileParts);
  ObjectEntry entry;
  ASSERT_TRUE(Check(file, entry));
  EXPECT_EQ(entry.status, Warning);
  EXPECT_EQ(entry.source, Custom);
  EXPECT_EQ(entry.type, uint32_t(Walls));
  EXPECT_EQ(entry.checksum, KitChecksum(fileParts.flagsByte0, fileParts.name, fileParts.decoded));
  const Md5Digest md5 = Md5Of(fileParts.decoded.data(), fileParts.decoded.size());
  EXPECT_EQ(std::memcmp(entry.md5, md5.data(), 16), 0);
  EXPECT_EQ(entry.decodedSize, fileParts.decoded.size());
  EXPECT_EQ(entry.fileSize, file.size());
  EXPECT_EQ(entry.imageCount, 2);
  EXPECT_GT(entry.imageDirectoryOffset, 0u);
  EXPECT_STREQ(entry.stringText, "A good object");
  EXPECT_STREQ(entry.name, "wAl l   ");  // as stored, blanks kept
  EXPECT_NE(std::strstr(entry.path, "OBJ0.DAT"), nullptr);

  // A Scenario Text of the game with the other language chosen: no text, no images.
  ObjectFileParts text;
  text.flagsByte0 = 0x8A;
  text.name = "NOTKNOWN";
  text.decoded = BuildObjectData(SampleObject(ScenarioText, "Scenario", 0));
  VerifyOptions options;
  options.language = 1;
  ASSERT_TRUE(Check(BuildObjectFile(text), entry, options));
  EXPECT_EQ(entry.status, Ok) << entry.details;
  EXPECT_EQ(entry.source, Game);
  EXPECT_EQ(entry.type, uint32_t(ScenarioText));
  EXPECT_STREQ(entry.stringText, "");
  EXPECT_EQ(entry.imageCount, 0);
  EXPECT_EQ(entry.imageDirectoryOffset, 0u);

  // An Invalid CRC entry carries the checksum the check computed.
  ObjectFileParts bad = GoodParts();
  bad.checksum = 0xDEADBEEF;
  ASSERT_TRUE(Check(BuildObjectFile(bad), entry));
  EXPECT_EQ(entry.checksum, KitChecksum(bad.flagsByte0, bad.name, bad.decoded));
}

TEST_F(VerifyTest, CustomLeavesTheShippedSourcesUnlisted) {
  struct CustomCase { uint8_t byte0; bool listed; int32_t source; };
  constexpr CustomCase kCases[] = {
      {0x80, false, Game}, {0x11, false, ExpansionWW}, {0x21, false, ExpansionTT},
      {0x01, true, Custom}, {0x35, true, Unknown}, {0x8F, false, Game},  // unlisted before the type is read
  };
  VerifyOptions options;
  options.custom = true;
  for (const CustomCase& c : kCases) {
    ObjectFileParts fileParts = GoodParts(uint8_t((c.byte0 & 0xF0) | 1));
    fileParts.flagsByte0 = c.byte0;
    ObjectEntry entry;
    EXPECT_EQ(Check(BuildObjectFile(fileParts), entry, options), c.listed) << int(c.byte0);
    EXPECT_EQ(entry.source, c.source) << int(c.byte0);
    if (!c.listed) {
      EXPECT_STREQ(entry.details, "") << int(c.byte0);
    }
  }

  // The options as the settings record hands them to a check.
  const AppSettingsRecord saved = AppSettings;
  AppSettings.custom = true;
  const fs::path path = dir_ / "GAME.DAT";
  WriteFileBytes(path, BuildObjectFile(GoodParts(0x81)));
  InputFile file;
  ASSERT_TRUE(file.Open(path.string().c_str()));
  ObjectEntry entry{};
  EXPECT_FALSE(VerifyObjectFile(file, entry, VerifyOptionsOf(AppSettings)));
  AppSettings.custom = false;
  entry = ObjectEntry{};
  EXPECT_TRUE(VerifyObjectFile(file, entry, VerifyOptionsOf(AppSettings)));
  AppSettings = saved;
}

TEST_F(VerifyTest, ProblemsNeverOverrunTheDetails) {
  ObjectEntry entry{};
  entry.status = Ok;
  AddProblem(entry, "first", Warning);
  AddProblem(entry, "second", Error);
  AddProblem(entry, "third", Warning);
  EXPECT_STREQ(entry.details, "first / second / third");
  EXPECT_EQ(entry.status, Error) << "a warning never raises the status";

  const std::string long100(100, 'x');
  for (int i = 0; i < 5; ++i) AddProblem(entry, long100.c_str(), Warning);
  EXPECT_EQ(std::strlen(entry.details), kMaxDetailsLength);
  EXPECT_EQ(entry.details[255], '\0');
  const std::string expected = ("first / second / third / " + long100 + " / " + long100 + " / " + long100)
                                   .substr(0, kMaxDetailsLength);
  EXPECT_EQ(std::string(entry.details), expected);

  // A cut never falls between a CR and its LF.
  ObjectEntry lines{};
  AddProblem(lines, (std::string(253, 'x') + "\r\nmore").c_str(), Warning);
  EXPECT_EQ(std::string(lines.details), std::string(253, 'x'));
}

TEST_F(VerifyTest, RefusesPathsThatDoNotFitAndFilesThatCannotBeOpened) {
  ObjectEntry entry;
  EXPECT_EQ(VerifyObjectPath((dir_ / "missing.DAT").string().c_str(), entry, {}), VerifyOutcome::CannotOpen);
  EXPECT_EQ(VerifyObjectPath(dir_.string().c_str(), entry, {}), VerifyOutcome::CannotOpen) << "a folder";
  EXPECT_EQ(VerifyObjectPath(std::string(300, 'a').c_str(), entry, {}), VerifyOutcome::PathTooLong);
  EXPECT_STREQ(entry.path, "");

  // A file a writer holds cannot be checked; the check leaves it closed behind itself.
  const fs::path path = dir_ / "HELD.DAT";
  WriteFileBytes(path, BuildObjectFile(GoodParts()));
  {
    FileHold writer(path.string(), FileHold::Writer);
    ASSERT_TRUE(writer.Held());
    EXPECT_EQ(VerifyObjectPath(path.string().c_str(), entry, {}), VerifyOutcome::CannotOpen);
  }
  EXPECT_EQ(VerifyObjectPath(path.string().c_str(), entry, {}), VerifyOutcome::Listed);
  EXPECT_TRUE(FileHold(path.string(), FileHold::Writer).Held());
}

// Catalogue comparison. The rows used: 1920PATH (source 2, size 112257, checksum
// 0x256783DF, MD5 known), 1920RACR (source 2, checksum 0x00BEAE26, size and MD5 not
// known), "4X4     " (source 0, checksum 0xE995F756, another release 0x0DB8676C).
struct CatalogueCase {
  const char* what;
  uint8_t byte0;
  const char* name;
  uint32_t checksum;  // the object's (correct) stored checksum, forged into its data
  bool verify;
  int32_t status;
  const char* details;
};

TEST_F(VerifyTest, ComparesShippedObjectsWithTheCatalogue) {
  if (KnownObjectCatalogue().empty()) GTEST_SKIP() << "no catalogue";
  const CatalogueCase kCases[] = {
      {"row checksum, size and MD5 differ", 0x25, "1920PATH", 0x256783DF, true, Warning,
       "Verification failed: size MD5"},
      {"lower-case name finds the row", 0x25, "1920path", 0x256783DF, true, Warning,
       "Verification failed: size MD5"},
      {"everything differs", 0x25, "1920PATH", 0x11111111, true, Warning, "Verification failed: size CRC MD5"},
      {"not compared without verify", 0x25, "1920PATH", 0x11111111, false, Ok, ""},
      {"row under another source", 0x85, "1920PATH", 0x11111111, true, Ok, ""},
      {"not in the catalogue", 0x85, "QVNOSUCH", 0x11111111, true, Ok, ""},
      {"custom object never looked up", 0x05, "1920PATH", 0x11111111, true, Ok, ""},
      {"row without size and MD5: checksum differs", 0x25, "1920RACR", 0x11111111, true, Warning,
       "Verification failed: CRC"},
      {"row without size and MD5: checksum agrees", 0x25, "1920RACR", 0x00BEAE26, true, Ok, ""},
      {"the row's checksum", 0x85, "4X4", 0xE995F756, true, Warning, "Verification failed: size MD5"},
      {"another release's checksum", 0x85, "4X4", 0x0DB8676C, true, Ok, ""},
  };
  for (const CatalogueCase& c : kCases) {
    ObjectFileParts fileParts;
    fileParts.flagsByte0 = c.byte0;
    fileParts.name = c.name;
    fileParts.decoded = BuildObjectData(SampleObject(c.byte0 & 0x0F, "Path", 1));
    ForgeChecksum(fileParts.decoded, c.byte0, PadName(c.name), c.checksum);
    VerifyOptions options;
    options.verify = c.verify;
    ObjectEntry entry;
    ASSERT_TRUE(Check(BuildObjectFile(fileParts), entry, options)) << c.what;
    EXPECT_EQ(entry.checksum, c.checksum) << c.what;
    EXPECT_EQ(entry.status, c.status) << c.what;
    EXPECT_STREQ(entry.details, c.details) << c.what;
  }

  // A wrong stored checksum is reported alone, with no catalogue text; extra bytes come first.
  ObjectFileParts fileParts;
  fileParts.flagsByte0 = 0x25;
  fileParts.name = "1920PATH";
  fileParts.decoded = {1, 2, 3};
  fileParts.checksum = 0x256783DF;
  fileParts.extraBytes = {0};
  ObjectEntry entry;
  ASSERT_TRUE(Check(BuildObjectFile(fileParts), entry));
  EXPECT_EQ(entry.status, Error);
  EXPECT_STREQ(entry.details, "File size too large (extra bytes ignored) / Invalid CRC");
}

// Real custom objects: every file is read without fault, and nearly all of them decode to
// data whose checksum is the one their authors' tools stored.
TEST_F(VerifyTest, RealObjectFiles) {
  const fs::path corpus = CorpusCopy(QUARVEL_SHARED_DIR);
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  int files = 0, sound = 0;
  for (const auto& item : fs::recursive_directory_iterator(corpus)) {
    if (!item.is_regular_file() || item.path().extension() != ".DAT") continue;
    ++files;
    ObjectEntry entry;
    const bool listed = VerifyObjectPath(item.path().string().c_str(), entry, {}) == VerifyOutcome::Listed;
    if (!listed) continue;
    EXPECT_EQ(entry.fileSize, fs::file_size(item.path())) << item.path();
    EXPECT_GT(entry.decodedSize, 0u) << item.path();
    if (entry.status != Error) ++sound;
  }
  ASSERT_GT(files, 0);
  EXPECT_GT(sound * 10, files * 9) << sound << " of " << files << " files are sound";
}

// A field is read up to its first zero byte; a field without one is read whole, never beyond.
TEST(FieldView, StopsAtTheFirstZeroOrTheFieldsEnd) {
  ObjectEntry entry{};
  EXPECT_EQ(FieldView(entry.name), "");
  std::memcpy(entry.name, "AB\0CDEFGH", 9);
  EXPECT_EQ(FieldView(entry.name), "AB");
  std::memcpy(entry.name, "ABCDEFGHI", 9);
  EXPECT_EQ(FieldView(entry.name), "ABCDEFGHI") << "all nine bytes, nothing past the field";
}

}  // namespace
