// Reading the test kit's parks, scenarios and track designs: every chunk encoding, packed
// objects sound and damaged, and the damage a reader meets.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ParkTestSupport.h"
#include "kit/ObjectFileBuilder.h"
#include "kit/ParkFileBuilder.h"
#include "kit/TestSystem.h"
#include "park/ParkEntry.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

bool HasProblem(const ParkFile& park, int32_t level, const std::string& text) {
  for (const ParkProblem& problem : park.problems)
    if (problem.level == level && problem.text == text) return true;
  return false;
}

// A custom object whose chunk does not decode (RLE code 0x80), and one whose stored
// checksum is wrong.
Bytes UndecodableObject() {
  Bytes file = KitObjectFile("BROKEN", 1);
  file.resize(21 + 2);
  file[16] = 1;
  file[17] = 2, file[18] = file[19] = file[20] = 0;
  file[21] = 0x80, file[22] = 'x';
  return file;
}
Bytes WrongChecksumObject() {
  Bytes file = KitObjectFile("BADCRC", 2);
  file[12] ^= 0x55;
  return file;
}

TEST(ReadKitParksTest, SavedGamesCarryPackedObjectsInEveryEncoding) {
  for (uint8_t encoding = 0; encoding <= 3; ++encoding) {
    SCOPED_TRACE(int(encoding));
    SavedGameParts recipe;
    recipe.headerEncoding = recipe.listEncoding = recipe.stateEncoding = encoding;
    for (uint8_t e = 0; e <= 3; ++e) recipe.packed.push_back(KitObjectFile("PACK" + std::to_string(e), e, 0x01, e));
    recipe.packed.push_back(UndecodableObject());
    recipe.packed.push_back(WrongChecksumObject());
    for (size_t i = 0; i < recipe.packed.size(); ++i) recipe.listSlots[128 + i] = EntryOfObjectFile(recipe.packed[i]);
    recipe.listSlots[0] = MakeKitEntry(0x00000080, "PTCT1", 0x11111111);

    const ParkRead read = ReadKit(BuildSavedGame(recipe));
    ASSERT_TRUE(read.Ok()) << read.message;
    const ParkFile& park = read.park;
    EXPECT_EQ(park.kind, ParkKind::SavedGame);
    EXPECT_EQ(park.checksum, ChecksumResult::Valid);
    EXPECT_EQ(park.status, Ok) << park.problems.front().text;
    EXPECT_EQ(park.entriesNamed, 7u);
    ASSERT_EQ(park.packed.size(), 6u);
    for (size_t i = 0; i < 4; ++i) {
      const PackedObject& packed = park.packed[i];
      EXPECT_TRUE(packed.listed);
      EXPECT_EQ(packed.check.status, Ok) << packed.check.details;
      EXPECT_EQ(packed.bytes, recipe.packed[i]);
      EXPECT_TRUE(IsSoundPacked(packed));
      EXPECT_EQ(packed.check.fileSize, recipe.packed[i].size());
    }
    EXPECT_FALSE(park.packed[4].listed);
    EXPECT_STREQ(park.packed[4].check.details, "Decompression failed");
    EXPECT_TRUE(park.packed[5].listed);
    EXPECT_EQ(park.packed[5].check.status, Error);
    EXPECT_STREQ(park.packed[5].check.details, "Invalid CRC");
    EXPECT_FALSE(IsSoundPacked(park.packed[4]));
    EXPECT_FALSE(IsSoundPacked(park.packed[5]));
  }
}

TEST(ReadKitParksTest, ScenariosNameTheirTextObjectAndCarryPackedObjects) {
  SavedGameParts recipe;
  recipe.scenario = true;
  recipe.scenarioName = "Kit Hills";
  recipe.packed.push_back(KitObjectFile("PACKSC", 4));
  recipe.listSlots[128] = EntryOfObjectFile(recipe.packed[0]);
  recipe.listSlots[720] = MakeKitEntry(0x0000008A, "STEX26", 0x22222222);
  const ParkRead read = ReadKit(BuildSavedGame(recipe), "kit.sc6");
  ASSERT_TRUE(read.Ok()) << read.message;
  EXPECT_EQ(read.park.kind, ParkKind::Scenario);
  EXPECT_EQ(read.park.scenarioName, "Kit Hills");
  EXPECT_EQ(read.park.entriesNamed, 2u);
  ASSERT_EQ(read.park.needs.size(), 2u);  // the info chunk's entry is slot 720's
  EXPECT_EQ(TrimmedName(read.park.needs[1].entry), "STEX26");
  ASSERT_EQ(read.park.packed.size(), 1u);
  EXPECT_TRUE(IsSoundPacked(read.park.packed[0]));

  // An info entry of its own is a need too, though no slot names it.
  recipe.infoEntry = MakeKitEntry(0x0000000A, "STEXOWN", 0x33333333);
  const ParkRead own = ReadKit(BuildSavedGame(recipe), "kit.sc6");
  ASSERT_EQ(own.park.needs.size(), 3u);
  EXPECT_EQ(own.park.needs[2].uses, 0u);
  EXPECT_EQ(own.park.entriesNamed, 2u);
}

TEST(ReadKitParksTest, RepeatedAndEmptyEntriesAreNotNeeds) {
  SavedGameParts recipe;
  const KitEntry wall = MakeKitEntry(0x00000003, "WALLONE", 0x44444444);
  recipe.listSlots[508] = recipe.listSlots[509] = recipe.listSlots[510] = wall;
  recipe.listSlots[511] = KitEntry{};  // all zeros: unused
  KitEntry firstByte = EmptyKitEntry();
  std::memset(firstByte.data() + 1, 0, 15);  // only byte 0 is 0xFF: unused
  recipe.listSlots[512] = firstByte;
  const ParkRead read = ReadKit(BuildSavedGame(recipe));
  ASSERT_TRUE(read.Ok());
  ASSERT_EQ(read.park.needs.size(), 1u);
  EXPECT_EQ(read.park.needs[0].uses, 3u);
  EXPECT_EQ(read.park.entriesNamed, 3u);
}

TEST(ReadKitParksTest, DamageIsReportedAndNeverCrashes) {
  SavedGameParts recipe;
  recipe.packed.push_back(KitObjectFile("PACKA", 5));
  recipe.listSlots[128] = EntryOfObjectFile(recipe.packed[0]);
  const Bytes good = BuildSavedGame(recipe);

  {  // A wrong checksum is a warning: the game loads such files.
    SavedGameParts wrong = recipe;
    wrong.checksum = 12345;
    const ParkRead read = ReadKit(BuildSavedGame(wrong));
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.park.checksum, ChecksumResult::Invalid);
    EXPECT_EQ(read.park.storedChecksum, 12345u);
    EXPECT_EQ(read.park.status, Warning);
    ASSERT_EQ(read.park.problems.size(), 1u);
    EXPECT_EQ(read.park.problems[0].text.rfind("The checksum is wrong (stored 00003039, computed ", 0), 0u);
    EXPECT_EQ(read.park.needs.size(), 1u);
  }
  {  // Cut short inside the park's state: still read, with an error.
    const ParkRead read = ReadKit(Bytes(good.begin(), good.end() - 10));
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.park.status, Error);
    EXPECT_TRUE(HasProblem(read.park, Error, "The saved game is damaged: chunk 5 runs past the end of the file."));
    EXPECT_EQ(read.park.checksum, ChecksumResult::NotChecked);
    EXPECT_EQ(read.park.needs.size(), 1u);
  }
  {  // Bytes between the last chunk and the checksum.
    Bytes extra(good.begin(), good.end() - 4);
    extra.insert(extra.end(), {1, 2});
    uint32_t sum = 0;
    for (uint8_t b : extra) sum += b;
    PutU32(extra, sum);
    const ParkRead read = ReadKit(extra);
    ASSERT_TRUE(read.Ok());
    EXPECT_TRUE(HasProblem(read.park, Warning, "2 bytes lie between the last chunk and the checksum."));
    EXPECT_EQ(read.park.checksum, ChecksumResult::Valid);
  }
  {  // A state chunk that does not decode: a literal of 128 bytes in a chunk of 3.
    SavedGameParts broken = recipe;
    broken.stateEncoding = 1;
    broken.lastChunk = Bytes{0x7F, 1, 2};
    const ParkRead read = ReadKit(BuildSavedGame(broken));
    ASSERT_TRUE(read.Ok());
    EXPECT_TRUE(HasProblem(read.park, Error, "The saved game is damaged: chunk 5 does not decode."));
  }
  struct Refused {
    const char* what;
    Bytes bytes;
    std::string message;
  };
  SavedGameParts overcounted = recipe;
  overcounted.packedCount = 900;
  SavedGameParts undercounted = recipe;
  undercounted.packedCount = 0;
  Bytes badList = good;
  // The list chunk follows the header chunk (37 bytes) and the packed object.
  badList[37 + recipe.packed[0].size()] = 7;
  SavedGameParts scenario;
  scenario.scenario = true;
  Bytes badInfo = BuildSavedGame(scenario);
  badInfo[38] = badInfo[39] = badInfo[40] = 0xFF;  // a length of 16 MiB less one
  const Refused kCases[] = {
      {"a packed count too high", BuildSavedGame(overcounted),
       "The saved game is damaged: packed object 2 of 900 runs past the end of the file."},
      {"a packed count too low", BuildSavedGame(undercounted),
       "The saved game is damaged: its object list is longer than the game accepts."},
      {"an unknown encoding of the list", badList, "The saved game is damaged: its object list has an unknown encoding."},
      {"an info chunk longer than the file", badInfo, "The scenario is damaged: its info chunk runs past the end of the file."},
  };
  for (const Refused& c : kCases) {
    SCOPED_TRACE(c.what);
    const ParkRead read = ReadKit(c.bytes);
    EXPECT_EQ(read.refusal, ParkRefusal::Damaged);
    EXPECT_EQ(read.message, c.message);
  }
}

TEST(ReadKitParksTest, TrackDesignsOfBothVersionsAndMazes) {
  const KitEntry bench = MakeKitEntry(0x00000086, "BENCH1", 0x55555555);
  const KitEntry tree = MakeKitEntry(0x00000001, "KITTREE", 0x66666666);
  struct Case {
    const char* what;
    uint8_t version;
    bool maze;
  };
  for (const Case c : {Case{"version 2", 2, false}, Case{"version 3", 3, false}, Case{"maze", 2, true}}) {
    SCOPED_TRACE(c.what);
    TrackDesignParts recipe;
    recipe.version = c.version;
    recipe.maze = c.maze;
    recipe.scenery = {tree, bench, tree, tree, bench};
    recipe.filler = Bytes(100, 0xAB);
    const ParkRead read = ReadKit(BuildTrackDesign(recipe), "kit.td6");
    ASSERT_TRUE(read.Ok()) << read.message;
    EXPECT_EQ(read.park.kind, ParkKind::TrackDesign);
    EXPECT_EQ(read.park.formatVersion, c.version);
    EXPECT_EQ(read.park.checksum, ChecksumResult::Valid);
    EXPECT_TRUE(read.park.problems.empty());
    ASSERT_EQ(read.park.needs.size(), 3u);
    EXPECT_EQ(TrimmedName(read.park.needs[0].entry), "PTCT1");
    EXPECT_EQ(read.park.needs[1].uses, 3u);
    EXPECT_EQ(read.park.needs[2].uses, 2u);
    EXPECT_EQ(read.park.entriesNamed, 6u);
  }

  TrackDesignParts recipe;
  recipe.scenery = {tree};
  {  // A wrong checksum: still a track design, with a warning.
    TrackDesignParts wrong = recipe;
    wrong.checksum = 7;
    const ParkRead read = ReadKit(BuildTrackDesign(wrong), "kit.td6");
    ASSERT_TRUE(read.Ok()) << read.message;
    EXPECT_EQ(read.park.checksum, ChecksumResult::Invalid);
    EXPECT_EQ(read.park.status, Warning);
    EXPECT_EQ(read.park.needs.size(), 2u);
  }
  {  // The scenery list without its end: what is there, and an error.
    TrackDesignParts cut = recipe;
    cut.scenery = {tree, tree, bench};
    cut.sceneryEnd = false;
    const ParkRead read = ReadKit(BuildTrackDesign(cut), "kit.td6");
    ASSERT_TRUE(read.Ok()) << read.message;
    EXPECT_EQ(read.park.status, Error);
    EXPECT_TRUE(HasProblem(read.park, Error, "The track design is damaged: its scenery list has no end."));
    EXPECT_EQ(read.park.needs.size(), 3u);
  }
  for (const uint32_t constant : {108156u, 108112u}) {
    TrackDesignParts rct1 = recipe;
    rct1.constant = constant;
    EXPECT_EQ(ReadKit(BuildTrackDesign(rct1), "kit.td6").refusal, ParkRefusal::TrackDesignTd4);
  }
  for (const uint8_t version : {0, 1}) {
    TrackDesignParts old = recipe;
    old.version = version;
    EXPECT_EQ(ReadKit(BuildTrackDesign(old), "kit.td4").refusal, ParkRefusal::TrackDesignTd4);
  }
}

TEST(ReadKitParksTest, OpenRct2ParksInEveryCompression) {
  const Bytes custom = KitObjectFile("PARKDAT", 6);
  for (uint32_t compression = 0; compression <= 2; ++compression) {
    SCOPED_TRACE(compression);
    OpenRct2ParkSpec recipe;
    recipe.compression = compression;
    recipe.lists = {
        {0, {{KitParkItem::Dat, MakeKitEntry(0x00000080, "PTCT1", 1), "", ""}, {}, {}}},
        {1, {{KitParkItem::Dat, EntryOfObjectFile(custom), "", ""}}},
        {15, {{}, {KitParkItem::Json, {}, "rct2.footpath_surface.ash", "1.0.0"},
              {KitParkItem::Json, {}, "kit.ride.train", ""}}},
    };
    recipe.packed = {{true, {}, "", custom}, {false, {}, "kit.ride.train", Bytes{'P', 'K', 3, 4}}};
    const ParkRead read = ReadKit(BuildOpenRct2Park(recipe), "kit.park");
    ASSERT_TRUE(read.Ok()) << read.message;
    const ParkFile& park = read.park;
    EXPECT_EQ(park.kind, ParkKind::OpenRct2Park);
    EXPECT_EQ(park.compression, ParkCompression(compression));
    EXPECT_EQ(park.formatVersion, 60u);
    EXPECT_EQ(park.minimumVersion, 57u);
    EXPECT_EQ(park.checksum, ChecksumResult::Valid);
    EXPECT_TRUE(park.problems.empty()) << park.problems.front().text;
    ASSERT_EQ(park.needs.size(), 4u);
    EXPECT_EQ(park.needs[2].kind, NeedKind::Json);
    EXPECT_EQ(park.needs[2].identifier, "rct2.footpath_surface.ash");
    EXPECT_EQ(park.needs[2].version, "1.0.0");
    EXPECT_EQ(park.needs[2].listType, 15u);
    EXPECT_EQ(park.needs[3].version, "");
    ASSERT_EQ(park.packed.size(), 2u);
    EXPECT_TRUE(IsSoundPacked(park.packed[0]));
    EXPECT_EQ(park.packed[0].bytes, custom);
    EXPECT_EQ(park.packed[1].kind, PackedKind::ParkObj);
    EXPECT_EQ(park.packed[1].identifier, "kit.ride.train");
    EXPECT_EQ(park.packed[1].bytes, (Bytes{'P', 'K', 3, 4}));
  }
}

TEST(ReadKitParksTest, OpenRct2ParksVersionsHashAndDamage) {
  OpenRct2ParkSpec base;
  base.lists = {{0, {{KitParkItem::Dat, MakeKitEntry(0x00000080, "PTCT1", 1), "", ""}}}};
  {
    OpenRct2ParkSpec newer = base;
    newer.targetVersion = 70;
    newer.minimumVersion = 61;
    const ParkRead read = ReadKit(BuildOpenRct2Park(newer), "kit.park");
    EXPECT_EQ(read.refusal, ParkRefusal::NewerOpenRct2);
    EXPECT_EQ(read.message,
              "The park needs a newer OpenRCT2: it is of park format version 70 and needs a reader of at least "
              "version 61; this reader knows versions up to 60.");
  }
  {
    OpenRct2ParkSpec semi = base;
    semi.targetVersion = 63;
    const ParkRead read = ReadKit(BuildOpenRct2Park(semi), "kit.park");
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.park.status, Warning);
    EXPECT_EQ(read.park.needs.size(), 1u);
  }
  {
    OpenRct2ParkSpec wrongHash = base;
    wrongHash.hash = 99;
    const ParkRead read = ReadKit(BuildOpenRct2Park(wrongHash), "kit.park");
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.park.checksum, ChecksumResult::Invalid);
    EXPECT_EQ(read.park.storedChecksum, 99u);
    EXPECT_EQ(read.park.status, Error);
    EXPECT_EQ(read.park.needs.size(), 1u);
    // A file of format version 0 keeps another kind of hash: it is not checked.
    wrongHash.targetVersion = 0;
    wrongHash.minimumVersion = 0;
    const ParkRead early = ReadKit(BuildOpenRct2Park(wrongHash), "kit.park");
    ASSERT_TRUE(early.Ok());
    EXPECT_EQ(early.park.checksum, ChecksumResult::NotChecked);
    EXPECT_EQ(early.park.status, Ok);
  }
  {  // A packed .DAT whose entry is not its own.
    OpenRct2ParkSpec other = base;
    const Bytes file = KitObjectFile("REALNAME", 3);
    other.packed = {{true, MakeKitEntry(0x00000001, "OTHER", 5), "", file}};
    const ParkRead read = ReadKit(BuildOpenRct2Park(other), "kit.park");
    ASSERT_TRUE(read.Ok());
    ASSERT_EQ(read.park.packed.size(), 1u);
    EXPECT_FALSE(read.park.packed[0].entryMatchesFile);
    EXPECT_TRUE(read.park.packed[0].listed);
    EXPECT_FALSE(IsSoundPacked(read.park.packed[0]));
  }

  OpenRct2ParkSpec unknownKind = base;
  unknownKind.unknownKind = 3;
  OpenRct2ParkSpec zstd = base;
  const Bytes good = BuildOpenRct2Park(zstd);
  Bytes cut(good.begin(), good.end() - 5);
  Bytes corrupt = good;
  corrupt[64 + 3 * 20] ^= 0xFF;  // the zstd frame's magic number
  Bytes badCompression = good;
  badCompression[24] = 3;
  Bytes longer = good;
  longer[16] += 1;  // the header claims one byte more than the data gives
  Bytes outside = good;
  outside[64 + 20 + 4 + 7] = 1;  // the top byte of the objects chunk's offset (second table entry)
  struct Refused {
    const char* what;
    Bytes bytes;
    std::string message;
  };
  const Refused kCases[] = {
      {"an unknown entry kind", BuildOpenRct2Park(unknownKind),
       "The OpenRCT2 park is damaged: its object lists hold an unknown kind of entry (3)."},
      {"cut short", cut, "The OpenRCT2 park is damaged: its data is cut short."},
      {"corrupt data", corrupt, "The OpenRCT2 park is damaged: its compressed data is corrupt."},
      {"an unknown compression", badCompression, "The OpenRCT2 park is damaged: its compression (3) is unknown."},
      {"less data than the header says", longer, "The OpenRCT2 park is damaged: its data is shorter than its header says."},
      {"a chunk outside the data", outside, "The OpenRCT2 park is damaged: its chunk 02 lies outside its data."},
      {"only the magic", Bytes{'P', 'A', 'R', 'K', 0}, "The OpenRCT2 park is damaged: its header is cut short."},
  };
  for (const Refused& c : kCases) {
    SCOPED_TRACE(c.what);
    const ParkRead read = ReadKit(c.bytes, "kit.park");
    EXPECT_EQ(read.refusal, ParkRefusal::Damaged);
    EXPECT_EQ(read.message, c.message);
  }
}

TEST(ReadKitParksTest, OtherFilesAreToldApart) {
  SavedGameParts scenario;
  scenario.scenario = true;
  struct Case {
    const char* what;
    Bytes bytes;
    std::string fileName;
    ParkRefusal refusal;
    std::string message;
  };
  const std::string lfs = "version https://git-lfs.github.com/spec/v1\noid sha256:00\nsize 12\n";
  const Case kCases[] = {
      {"a Git LFS pointer", Bytes(lfs.begin(), lfs.end()), "x.park", ParkRefusal::GitLfsPointer,
       "The file is a Git LFS pointer, not the file it stands for."},
      {"an encrypted scenario", Bytes(3000, 0x5A), "Mountain.SEA", ParkRefusal::EncryptedSea,
       "An encrypted RCT Classic scenario (.SEA): it cannot be read."},
      {"an object file", KitObjectFile("SOMEOBJ", 1), "SOMEOBJ.DAT", ParkRefusal::ObjectFile,
       "An object file (.DAT), not a park, scenario or track design."},
      {"nothing", Bytes{}, "empty.sv6", ParkRefusal::NotAParkFile,
       "Not a saved game, scenario, track design or OpenRCT2 park."},
      {"text", Bytes(200, 'a'), "notes.sv6", ParkRefusal::NotAParkFile,
       "Not a saved game, scenario, track design or OpenRCT2 park."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const ParkRead read = ReadKit(c.bytes, c.fileName);
    EXPECT_EQ(read.refusal, c.refusal);
    EXPECT_EQ(read.message, c.message);
  }
  // The content decides, not the name: a scenario named like a track design, and a
  // decrypted scenario that kept its .SEA name.
  EXPECT_EQ(ReadKit(BuildSavedGame(scenario), "kit.td6").park.kind, ParkKind::Scenario);
  EXPECT_EQ(ReadKit(BuildSavedGame(scenario), "kit.SEA").park.kind, ParkKind::Scenario);
}

TEST(ReadKitParksTest, FilesAreReadWithoutSharingAndWithinALimit) {
  TempFolder temp("quarvel-park-read-");
  EXPECT_EQ(ReadParkFile((temp / "missing.sv6").c_str()).refusal, ParkRefusal::CannotOpen);
  const std::string empty = temp / "empty.sv6";
  WriteFileBytes(empty, Bytes{});
  EXPECT_EQ(ReadParkFile(empty.c_str()).message, "The file is empty.");
  const std::string huge = temp / "huge.sv6";
  WriteFileBytes(huge, Bytes{1});
  fs::resize_file(huge, kMaxParkFileSize + 1);  // sparse: nothing is written
  EXPECT_EQ(ReadParkFile(huge.c_str()).refusal, ParkRefusal::TooLarge);
  const std::string saved = temp / "saved.dat";
  WriteFileBytes(saved, BuildSavedGame(SavedGameParts{}));
  EXPECT_TRUE(ReadParkFile(saved.c_str()).Ok());
}

}  // namespace
