// Matching what a park needs against a test-kit folder: every status, by the game's rule,
// and what OpenRCT2 makes of each need.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ParkTestSupport.h"
#include "kit/ObjectBuilder.h"
#include "kit/ObjectFileBuilder.h"
#include "kit/ParkFileBuilder.h"
#include "kit/TestSystem.h"
#include "park/MatchNeeds.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// An object file of the given byte 0, flag bytes 1-3 and name.
Bytes ObjectOf(uint8_t byte0, const std::string& name, uint32_t seed, uint8_t upper = 0) {
  ObjectFileParts file;
  file.flagsByte0 = byte0;
  file.flagsUpper[0] = upper;
  file.name = name;
  file.decoded = BuildObjectData(SampleObject(byte0 & 0x0F, "Object " + std::to_string(seed), 1));
  return BuildObjectFile(file);
}

class MatchNeedsTest : public ::testing::Test {
protected:
  void Put(const std::string& fileName, const Bytes& bytes) { WriteFileBytes(temp_.Path() / fileName, bytes); }
  size_t RowOf(const std::string& fileName) const {
    for (size_t i = 0; i < rows_.size(); ++i)
      if (fs::path(rows_[i].path).filename() == fileName) return i;
    return kNoRow;
  }
  void Scan() { rows_ = ScanFolder(temp_.Path()); }

  TempFolder temp_{"quarvel-match-"};
  std::vector<ObjectEntry> rows_;
};

TEST_F(MatchNeedsTest, EveryStatusByTheGamesRule) {
  const Bytes present = ObjectOf(0x01, "PRESENT", 1);
  const Bytes installed = ObjectOf(0x01, "VERSION", 2);
  const Bytes otherType = ObjectOf(0x03, "OTHERTYP", 3);
  const Bytes flagged = ObjectOf(0x02, "FLAGGED", 4, 0x40);
  const Bytes official = ObjectOf(0x82, "OFFICIAL", 5);  // an RCT2 large scenery object
  const Bytes customForOfficial = ObjectOf(0x09, "WATERX", 6);
  Put("PRESENT.DAT", present);
  Put("VERSION.DAT", installed);
  Put("OTHERTYP.DAT", otherType);
  Put("FLAGGED.DAT", flagged);
  Put("OFFICIAL.DAT", official);
  Put("WATERX.DAT", customForOfficial);
  Scan();
  ASSERT_EQ(rows_.size(), 6u);

  const Bytes packed = ObjectOf(0x01, "PACKED", 7);
  const Bytes packedBad = [] {
    Bytes file = ObjectOf(0x01, "PACKBAD", 8);
    file[12] ^= 1;  // its checksum is wrong: the game refuses to install it
    return file;
  }();
  const Bytes alsoThere = present;  // carried and in the folder too

  SavedGameParts recipe;
  recipe.packed = {packed, packedBad, alsoThere};
  recipe.listSlots[0] = MakeKitEntry(0x00000080, "4X4", 0x11111111);        // RCT2, known to the catalogue, absent
  recipe.listSlots[128] = EntryOfObjectFile(present);                         // present
  recipe.listSlots[129] = MakeKitEntry(0x00000001, "VERSION", 0x0BADBEEF);    // another checksum: other version
  recipe.listSlots[130] = MakeKitEntry(0x00000001, "OTHERTYP", 0x12345678);   // name of a wall, asked as small scenery
  recipe.listSlots[131] = EntryOfObjectFile(packed);                          // packed
  recipe.listSlots[132] = EntryOfObjectFile(packedBad);                       // carried, but not installable
  recipe.listSlots[133] = MakeKitEntry(0x00000001, "NOWHERE", 0x99);          // missing
  recipe.listSlots[134] = MakeKitEntry(0x00000001, "1X1ATREE", 1);            // custom name of a WW object
  Bytes flaggedEntry(flagged.begin(), flagged.begin() + 16);
  flaggedEntry[1] = 0x41;                                               // flag bits 8-15 differ
  KitEntry flaggedOther;
  std::memcpy(flaggedOther.data(), flaggedEntry.data(), 16);
  recipe.listSlots[380] = flaggedOther;                                       // other version (flags)
  recipe.listSlots[381] = MakeKitEntry(0x00000082, "OFFICIAL", 0x77);         // official: type and name suffice
  recipe.listSlots[382] = MakeKitEntry(0x00000012, "1X1ATREE", 2);            // WW, catalogue knows it
  recipe.listSlots[383] = MakeKitEntry(0x00000012, "WWNOPE", 3);              // WW, unknown to the catalogue
  recipe.listSlots[384] = MakeKitEntry(0x00000022, "TTLOST", 4);              // TT
  recipe.listSlots[719] = MakeKitEntry(0x00000089, "WATERX", 5);              // official need, custom file of its type and name
  recipe.listSlots[720] = MakeKitEntry(0x0000000A, "STEXKIT", 6);             // a custom scenario text

  const ParkRead read = ReadKit(BuildSavedGame(recipe));
  ASSERT_TRUE(read.Ok()) << read.message;
  FolderObjects folder(rows_);
  const std::vector<NeedMatch> matches = MatchNeeds(read.park, folder);
  ASSERT_EQ(matches.size(), read.park.needs.size());
  auto match = [&](const std::string& name, uint32_t type) -> const NeedMatch& {
    for (size_t i = 0; i < matches.size(); ++i)
      if (TrimmedName(read.park.needs[i].entry) == name && read.park.needs[i].entry.TypeBits() == type)
        return matches[i];
    ADD_FAILURE() << "no need " << name;
    return matches[0];
  };

  const NeedMatch& p = match("PRESENT", 1);
  EXPECT_EQ(p.status, NeedStatus::Present);
  EXPECT_EQ(p.file, RowOf("PRESENT.DAT"));
  EXPECT_EQ(p.packed, 2u);  // carried too, but the folder's file comes first
  EXPECT_EQ(p.openRct2, OpenRct2Outcome::LoadsFile);
  EXPECT_EQ(p.openRct2File, RowOf("PRESENT.DAT"));

  const NeedMatch& v = match("VERSION", 1);
  EXPECT_EQ(v.status, NeedStatus::OtherVersion);
  EXPECT_EQ(v.otherVersions, std::vector<size_t>{RowOf("VERSION.DAT")});
  EXPECT_EQ(v.openRct2, OpenRct2Outcome::LoadsOtherObject);
  EXPECT_EQ(v.openRct2File, RowOf("VERSION.DAT"));

  const NeedMatch& t = match("OTHERTYP", 1);
  EXPECT_EQ(t.status, NeedStatus::Missing);
  EXPECT_EQ(t.otherTypes, std::vector<size_t>{RowOf("OTHERTYP.DAT")});
  EXPECT_EQ(t.openRct2, OpenRct2Outcome::LoadsOtherObject);  // by name alone, whatever its type

  const NeedMatch& k = match("PACKED", 1);
  EXPECT_EQ(k.status, NeedStatus::Packed);
  EXPECT_EQ(k.packed, 0u);
  EXPECT_EQ(k.openRct2, OpenRct2Outcome::InstallsPacked);
  EXPECT_EQ(k.openRct2Packed, 0u);

  const NeedMatch& b = match("PACKBAD", 1);
  EXPECT_EQ(b.status, NeedStatus::Missing);
  EXPECT_EQ(b.packed, kNoPacked);
  EXPECT_EQ(b.unsoundPacked, 1u);
  EXPECT_EQ(b.openRct2, OpenRct2Outcome::InstallsPacked);  // OpenRCT2 mends the checksum

  const NeedMatch& n = match("NOWHERE", 1);
  EXPECT_EQ(n.status, NeedStatus::Missing);
  EXPECT_EQ(n.product, ObjectProduct::Custom);
  EXPECT_FALSE(n.inCatalogue);
  EXPECT_EQ(n.openRct2, OpenRct2Outcome::NotFound);

  const NeedMatch& f = match("FLAGGED", 2);
  EXPECT_EQ(f.status, NeedStatus::OtherVersion);
  EXPECT_EQ(f.otherVersions, std::vector<size_t>{RowOf("FLAGGED.DAT")});

  const NeedMatch& o = match("OFFICIAL", 2);
  EXPECT_EQ(o.status, NeedStatus::Present);
  EXPECT_EQ(o.file, RowOf("OFFICIAL.DAT"));
  EXPECT_EQ(o.product, ObjectProduct::Rct2);
  EXPECT_EQ(o.openRct2, OpenRct2Outcome::Bundled);

  const NeedMatch& w = match("WATERX", 9);
  EXPECT_EQ(w.status, NeedStatus::Present);  // either one official: type and name
  EXPECT_EQ(w.file, RowOf("WATERX.DAT"));

  struct Official {
    const char* name;
    uint32_t type;
    ObjectProduct product;
    bool inCatalogue;
  };
  for (const Official& c : {Official{"4X4", 0, ObjectProduct::Rct2, true},
                            Official{"1X1ATREE", 2, ObjectProduct::WackyWorlds, true},
                            Official{"WWNOPE", 2, ObjectProduct::WackyWorlds, false},
                            Official{"TTLOST", 2, ObjectProduct::TimeTwister, false}}) {
    SCOPED_TRACE(c.name);
    const NeedMatch& m = match(c.name, c.type);
    EXPECT_EQ(m.status, NeedStatus::Missing);
    EXPECT_EQ(m.product, c.product);
    EXPECT_EQ(m.inCatalogue, c.inCatalogue);
    EXPECT_EQ(m.openRct2, OpenRct2Outcome::Bundled);
  }
  // A custom entry with an official object's name is not that object.
  EXPECT_FALSE(match("1X1ATREE", 1).inCatalogue);
  EXPECT_EQ(match("STEXKIT", 10).openRct2, OpenRct2Outcome::NotNeeded);

  const NeedCounts counts = CountNeeds(matches);
  EXPECT_EQ(counts.present, 3u);
  EXPECT_EQ(counts.packed, 1u);
  EXPECT_EQ(counts.otherVersion, 2u);
  EXPECT_EQ(counts.missing, matches.size() - 6);
  EXPECT_FALSE(AllNeedsMet(matches));
}

TEST_F(MatchNeedsTest, OpenRct2ParksNameTheirOwnObjectsAndOldFootpaths) {
  const Bytes path = ObjectOf(0x05, "PATHCLR", 1);
  Put("PATHCLR.DAT", path);
  Scan();
  OpenRct2ParkSpec recipe;
  recipe.targetVersion = recipe.minimumVersion = 30;
  recipe.compression = 1;
  recipe.lists = {
      {5, {{KitParkItem::Dat, EntryOfObjectFile(path), "", ""}}},
      {0, {{KitParkItem::Json, {}, "rct2.ride.twist1", "1.0.0"}, {KitParkItem::Json, {}, "kit.ride.carried", ""}}},
  };
  recipe.packed = {{false, {}, "kit.ride.carried", Bytes{1, 2, 3}}};
  const ParkRead read = ReadKit(BuildOpenRct2Park(recipe), "kit.park");
  ASSERT_TRUE(read.Ok()) << read.message;
  FolderObjects folder(rows_);
  const std::vector<NeedMatch> matches = MatchNeeds(read.park, folder);
  ASSERT_EQ(matches.size(), 3u);
  EXPECT_EQ(matches[0].status, NeedStatus::Present);
  EXPECT_EQ(matches[0].openRct2, OpenRct2Outcome::Converted);  // an old park: the footpath is replaced
  EXPECT_EQ(matches[1].status, NeedStatus::OpenRct2);
  EXPECT_EQ(matches[1].openRct2, OpenRct2Outcome::Bundled);
  EXPECT_EQ(matches[2].status, NeedStatus::OpenRct2);
  EXPECT_EQ(matches[2].openRct2, OpenRct2Outcome::InstallsPacked);
  EXPECT_EQ(matches[2].packed, 0u);
  EXPECT_TRUE(AllNeedsMet(matches));

  // From format version 56 on, OpenRCT2 loads the footpath as it is.
  recipe.targetVersion = recipe.minimumVersion = 57;
  const ParkRead newer = ReadKit(BuildOpenRct2Park(recipe), "kit.park");
  EXPECT_EQ(MatchNeeds(newer.park, folder)[0].openRct2, OpenRct2Outcome::LoadsFile);
}

TEST_F(MatchNeedsTest, HeadersThatCannotBeReadComeFromTheRows) {
  // The flag bits 8-31 come from the file; when it cannot be read, the row's type, source
  // and checksum stand in for the header.
  const Bytes flagged = ObjectOf(0x01, "FLAGS", 1, 0x12);
  Put("FLAGS.DAT", flagged);
  Scan();
  SavedGameParts recipe;
  recipe.listSlots[128] = EntryOfObjectFile(flagged);
  const ParkRead read = ReadKit(BuildSavedGame(recipe));
  FolderObjects readable(rows_);
  EXPECT_EQ(MatchNeeds(read.park, readable)[0].status, NeedStatus::Present);
  FolderObjects unreadable(rows_, [](const ObjectEntry&) { return std::optional<ObjectHeader>(); });
  EXPECT_EQ(MatchNeeds(read.park, unreadable)[0].status, NeedStatus::OtherVersion);
  EXPECT_EQ(unreadable.Header(0).flags, 0x01u);
}

}  // namespace
