// Writing a park's packed objects into a folder: every outcome, and the naming rule.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "ParkTestSupport.h"
#include "kit/ObjectFileBuilder.h"
#include "kit/ParkFileBuilder.h"
#include "kit/TestSystem.h"
#include "park/ExtractPacked.h"
#include "park/MatchNeeds.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

ParkFile ParkCarrying(const std::vector<Bytes>& files) {
  SavedGameParts recipe;
  recipe.packed = files;
  const ParkRead read = ReadKit(BuildSavedGame(recipe));
  EXPECT_TRUE(read.Ok()) << read.message;
  return read.park;
}

std::vector<ExtractResult> Extract(const ParkFile& park, const fs::path& folder) {
  const std::vector<ObjectEntry> rows = fs::is_directory(folder) ? ScanFolder(folder) : std::vector<ObjectEntry>{};
  FolderObjects objects(rows);
  return ExtractPackedObjects(park, folder.string(), objects);
}

TEST(ExtractTest, NamesFollowTheGamesRule) {
  struct Stem {
    std::string name;
    const char* stem;
  };
  for (const Stem& c : {Stem{"abc     ", "ABC"}, Stem{"A B     ", "A"}, Stem{"a/b:c*?\"", "A_B_C___"},
                        Stem{"        ", "00000000"}, Stem{"\xE9t\xE9     ", "_T_"}, Stem{"1J-RCKS1", "1J-RCKS1"}}) {
    EXPECT_EQ(InstalledFileStem(c.name.c_str()), c.stem) << c.name;
  }
  struct Next {
    const char* from;
    const char* to;
  };
  for (const Next& c : {Next{"ABC", "ABD"}, Next{"AB8", "AB9"}, Next{"AB9", "ABA"}, Next{"ABZ", "AC0"},
                        Next{"A_", "A0"}, Next{"9Z", "A0"}, Next{"1J-RCKS1", "1J-RCKS2"}}) {
    std::string stem = c.from;
    EXPECT_TRUE(NextFileStem(stem)) << c.from;
    EXPECT_EQ(stem, c.to);
  }
  std::string last = "ZZ";
  EXPECT_FALSE(NextFileStem(last));
}

TEST(ExtractTest, WritesNewObjectsAndNeverReplacesAnother) {
  TempFolder temp("quarvel-extract-");
  const Bytes fresh = KitObjectFile("fresh", 1);
  const Bytes known = KitObjectFile("KNOWN", 2);
  const Bytes clash = KitObjectFile("CLASH", 3);
  const Bytes clashThere = KitObjectFile("CLASH", 4);  // another object of the name
  const Bytes hidden = KitObjectFile("HIDDEN", 5);
  const Bytes crc = [] {
    Bytes file = KitObjectFile("BADCRC", 6);
    file[12] ^= 1;
    return file;
  }();
  Bytes damaged = KitObjectFile("DAMAGED", 7);
  damaged[21] = 0x80;  // a run code the object format refuses
  const Bytes device = KitObjectFile("CON", 8);
  WriteFileBytes(temp.Path() / "known_copy.dat", known);  // the same object under another file name
  WriteFileBytes(temp.Path() / "CLASH.DAT", clashThere);
  WriteFileBytes(temp.Path() / "CLASI.DAT", Bytes{1, 2, 3});  // not an object: the name is simply taken
  const ParkFile park = ParkCarrying({fresh, known, clash, crc, damaged, device, fresh});

  // HIDDEN.DAT is there, but the scan is from before it came.
  const std::vector<ObjectEntry> rows = ScanFolder(temp.Path());
  WriteFileBytes(temp.Path() / "HIDDEN.DAT", hidden);
  const ParkFile hiddenPark = ParkCarrying({hidden});

  FolderObjects objects(rows);
  const std::vector<ExtractResult> results = ExtractPackedObjects(park, temp.Path().string(), objects);
  ASSERT_EQ(results.size(), 7u);
  struct Expected {
    ExtractOutcome outcome;
    const char* fileName;
  };
  const Expected kExpected[] = {
      {ExtractOutcome::Written, "FRESH.DAT"},
      {ExtractOutcome::AlreadyThere, "known_copy.dat"},
      {ExtractOutcome::Written, "CLASJ.DAT"},  // CLASH.DAT holds another CLASH, CLASI.DAT is taken
      {ExtractOutcome::Damaged, ""},  // the game cannot install a copy whose checksum is wrong
      {ExtractOutcome::NotAnObject, ""},
      {ExtractOutcome::Written, "COO.DAT"},  // CON is a device on Windows
      {ExtractOutcome::AlreadyThere, "FRESH.DAT"},  // carried twice: written once
  };
  for (size_t i = 0; i < results.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(results[i].packed, i);
    EXPECT_EQ(results[i].outcome, kExpected[i].outcome) << ExtractOutcomeKey(results[i].outcome);
    EXPECT_EQ(results[i].fileName, kExpected[i].fileName);
  }
  EXPECT_EQ(results[2].sameName, std::vector<std::string>{"CLASH.DAT"});
  EXPECT_TRUE(results[0].sameName.empty());
  EXPECT_EQ(ReadFileBytes(temp.Path() / "FRESH.DAT"), fresh);
  EXPECT_EQ(ReadFileBytes(temp.Path() / "CLASJ.DAT"), clash);
  EXPECT_EQ(ReadFileBytes(temp.Path() / "CLASH.DAT"), clashThere);
  EXPECT_FALSE(fs::exists(temp.Path() / "BADCRC.DAT"));
  EXPECT_FALSE(fs::exists(temp.Path() / "DAMAGED.DAT"));
  EXPECT_TRUE(results[5].renamed);
  EXPECT_TRUE(results[5].deviceName) << "CON.DAT is not taken: it names a device on Windows";
  EXPECT_FALSE(results[2].deviceName);

  // A file that the scan did not list is not overwritten, and is found to be the object.
  const std::vector<ExtractResult> again = Extract(hiddenPark, temp.Path());
  FolderObjects none(std::span<const ObjectEntry>{});
  const std::vector<ExtractResult> unscanned = ExtractPackedObjects(hiddenPark, temp.Path().string(), none);
  ASSERT_EQ(unscanned.size(), 1u);
  EXPECT_EQ(unscanned[0].outcome, ExtractOutcome::AlreadyThere);
  EXPECT_EQ(unscanned[0].fileName, "HIDDEN.DAT");
  EXPECT_EQ(again[0].outcome, ExtractOutcome::AlreadyThere);
}

TEST(ExtractTest, OpenRct2ObjectsAreNotDatFiles) {
  OpenRct2ParkSpec recipe;
  recipe.lists = {{0, {}}};
  recipe.packed = {{false, {}, "kit.ride.train", Bytes{1, 2, 3}}};
  const ParkRead read = ReadKit(BuildOpenRct2Park(recipe), "kit.park");
  ASSERT_TRUE(read.Ok());
  TempFolder temp("quarvel-extract-");
  const std::vector<ExtractResult> results = Extract(read.park, temp.Path());
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].outcome, ExtractOutcome::NotADatFile);
  EXPECT_TRUE(fs::is_empty(temp.Path()));
}

TEST(ExtractTest, FailuresLeaveNothingBehind) {
  const ParkFile park = ParkCarrying({KitObjectFile("Z", 1)});
  TempFolder temp("quarvel-extract-");

  // No such folder.
  EXPECT_EQ(Extract(park, temp.Path() / "missing")[0].outcome, ExtractOutcome::CannotCreate);

  // A path too long for the scan to read back.
  fs::path deep = temp.Path();
  while (deep.string().size() < 250) deep /= std::string(20, 'd');
  fs::create_directories(deep);
  EXPECT_EQ(Extract(park, deep)[0].outcome, ExtractOutcome::PathTooLong);

  // Every name the rule gives taken: Z, then 00000000 counting up.
  const fs::path full = temp.Path() / "full";
  fs::create_directory(full);
  WriteFileBytes(full / "Z.DAT", Bytes{0});
  std::string stem = "00000000";
  for (int i = 1; i < 4096; ++i) {
    fs::create_directory(full / (stem + ".DAT"));
    NextFileStem(stem);
  }
  EXPECT_EQ(Extract(park, full)[0].outcome, ExtractOutcome::NoFreeName);
  fs::remove_all(full / "00000000.DAT");  // one name free again
  const std::vector<ExtractResult> freed = Extract(park, full);
  EXPECT_EQ(freed[0].outcome, ExtractOutcome::Written);
  EXPECT_EQ(freed[0].fileName, "00000000.DAT");

#ifndef _WIN32
  // A write that fails half way (the file size limit stops it) is removed again.
  const fs::path limited = temp.Path() / "limited";
  fs::create_directory(limited);
  const ParkFile big = ParkCarrying({KitObjectFile("BIGONE", 2)});
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = 10;
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::vector<ExtractResult> cut = Extract(big, limited);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(cut[0].outcome, ExtractOutcome::WriteFailed);
  EXPECT_TRUE(fs::is_empty(limited));
#endif

}

}  // namespace

namespace {

// Two extracts of the same object into one folder at the same time: the second one runs
// whole while the first is at a step of writing its file. The object is written once.
TEST(ExtractTest, TwoExtractsAtOnceWriteTheObjectOnce) {
  const ParkFile park = ParkCarrying({KitObjectFile("TWICE", 1)});
  for (ExtractStep at : {ExtractStep::FileCreated, ExtractStep::FileWritten}) {
    SCOPED_TRACE(at == ExtractStep::FileCreated ? "while the first creates its file" : "while it is written");
    TempFolder temp("quarvel-extract-");
    std::vector<ExtractResult> other;
    FolderObjects none(std::span<const ObjectEntry>{});
    const std::vector<ExtractResult> first =
        ExtractPackedObjects(park, temp.Path().string(), none, [&](ExtractStep step) {
          if (step == at && other.empty()) other = Extract(park, temp.Path());
          return true;
        });
    ASSERT_EQ(other.size(), 1u);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(other[0].outcome, ExtractOutcome::Written);
    EXPECT_EQ(other[0].fileName, "TWICE.DAT");
    EXPECT_EQ(first[0].outcome, ExtractOutcome::AlreadyThere) << ExtractOutcomeKey(first[0].outcome);
    EXPECT_EQ(first[0].fileName, "TWICE.DAT");
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(temp.Path())) names.push_back(item.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"TWICE.DAT"});
  }
}

// A scenario carrying objects in every encoding, a damaged one and one with a wrong
// checksum: read, matched against an empty folder, written out, matched again.
TEST(ExtractTest, PackedObjectsAreReadMatchedAndWrittenOut) {
  SavedGameParts recipe;
  recipe.scenario = true;
  for (uint8_t encoding = 0; encoding <= 3; ++encoding)
    recipe.packed.push_back(KitObjectFile("ENC" + std::to_string(encoding), encoding, 0x02, encoding));
  Bytes damaged = KitObjectFile("DAMAGED", 4);
  damaged[21] = 0x81;
  Bytes crc = KitObjectFile("BADCRC", 5);
  crc[13] ^= 1;
  recipe.packed.push_back(damaged);
  recipe.packed.push_back(crc);
  for (size_t i = 0; i < recipe.packed.size(); ++i) recipe.listSlots[380 + i] = EntryOfObjectFile(recipe.packed[i]);
  const ParkRead read = ReadKit(BuildSavedGame(recipe), "kit.sc6");
  ASSERT_TRUE(read.Ok()) << read.message;
  ASSERT_EQ(read.park.needs.size(), 6u);

  TempFolder temp("quarvel-roundtrip-");
  std::vector<ObjectEntry> rows;
  FolderObjects empty(rows);
  const std::vector<NeedMatch> before = MatchNeeds(read.park, empty);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(before[i].status, NeedStatus::Packed) << i;
  EXPECT_EQ(before[4].status, NeedStatus::Missing);
  EXPECT_EQ(before[4].unsoundPacked, 4u);
  EXPECT_EQ(before[5].status, NeedStatus::Missing);
  EXPECT_EQ(before[5].unsoundPacked, 5u);

  const std::vector<ExtractResult> results = Extract(read.park, temp.Path());
  const ExtractOutcome kOutcomes[] = {ExtractOutcome::Written, ExtractOutcome::Written,     ExtractOutcome::Written,
                                      ExtractOutcome::Written, ExtractOutcome::NotAnObject, ExtractOutcome::Damaged};
  for (size_t i = 0; i < results.size(); ++i) EXPECT_EQ(results[i].outcome, kOutcomes[i]) << i;

  rows = ScanFolder(temp.Path());
  ASSERT_EQ(rows.size(), 4u);
  FolderObjects written(rows);
  const std::vector<NeedMatch> after = MatchNeeds(read.park, written);
  for (size_t i = 0; i < 4; ++i) {
    ASSERT_EQ(after[i].status, NeedStatus::Present) << i;
    EXPECT_EQ(rows[after[i].file].status, Ok);
  }
  EXPECT_EQ(after[4].status, NeedStatus::Missing);
  // The copy whose checksum is wrong is not written: the game could not install it.
  EXPECT_EQ(after[5].status, NeedStatus::Missing);
  EXPECT_EQ(after[5].unsoundPacked, 5u);

  // A second time nothing is written.
  for (const ExtractResult& again : Extract(read.park, temp.Path()))
    EXPECT_NE(again.outcome, ExtractOutcome::Written);
}

}  // namespace
