// Matching what a park needs against a test-kit folder: every status, by the game's rule,
// and what OpenRCT2 makes of each need.
#include <gtest/gtest.h>

#include <cstdio>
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
  // OpenRCT2 never takes an official .DAT from a folder, and brings no object of that name.
  EXPECT_EQ(o.openRct2, OpenRct2Outcome::NotFound);
  EXPECT_EQ(o.bundled, nullptr);

  const NeedMatch& w = match("WATERX", 9);
  EXPECT_EQ(w.status, NeedStatus::Present);  // either one official: type and name
  EXPECT_EQ(w.file, RowOf("WATERX.DAT"));

  struct Official {
    const char* name;
    uint32_t type;
    ObjectProduct product;
    bool inCatalogue;
    const char* bundled;  // the object OpenRCT2 brings for it; null: none, it is not found
  };
  for (const Official& c : {Official{"4X4", 0, ObjectProduct::Rct2, true, "rct2.ride.4x4"},
                            Official{"1X1ATREE", 2, ObjectProduct::WackyWorlds, true, "rct2ww.scenery_small.1x1atree"},
                            Official{"WWNOPE", 2, ObjectProduct::WackyWorlds, false, nullptr},
                            Official{"TTLOST", 2, ObjectProduct::TimeTwister, false, nullptr}}) {
    SCOPED_TRACE(c.name);
    const NeedMatch& m = match(c.name, c.type);
    EXPECT_EQ(m.status, NeedStatus::Missing);  // a saved game: the game's rule
    EXPECT_EQ(m.product, c.product);
    EXPECT_EQ(m.inCatalogue, c.inCatalogue);
    if (c.bundled == nullptr) {
      EXPECT_EQ(m.openRct2, OpenRct2Outcome::NotFound);
      EXPECT_EQ(m.bundled, nullptr);
    } else {
      EXPECT_EQ(m.openRct2, OpenRct2Outcome::Bundled);
      ASSERT_NE(m.bundled, nullptr);
      EXPECT_STREQ(m.bundled->identifier, c.bundled);
    }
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
  // An OpenRCT2 park's statuses are what OpenRCT2 finds.
  EXPECT_EQ(matches[0].status, NeedStatus::OpenRct2);
  EXPECT_EQ(matches[0].openRct2, OpenRct2Outcome::Converted);  // an old park: the footpath is replaced
  EXPECT_EQ(matches[1].status, NeedStatus::OpenRct2);
  EXPECT_EQ(matches[1].openRct2, OpenRct2Outcome::Bundled);
  EXPECT_EQ(matches[2].status, NeedStatus::Packed);
  EXPECT_EQ(matches[2].openRct2, OpenRct2Outcome::InstallsPacked);
  EXPECT_EQ(matches[2].packed, 0u);
  EXPECT_TRUE(AllNeedsMet(matches));

  // From format version 56 on, OpenRCT2 loads the footpath as it is.
  recipe.targetVersion = recipe.minimumVersion = 57;
  const ParkRead newer = ReadKit(BuildOpenRct2Park(recipe), "kit.park");
  EXPECT_EQ(MatchNeeds(newer.park, folder)[0].openRct2, OpenRct2Outcome::LoadsFile);
  EXPECT_EQ(MatchNeeds(newer.park, folder)[0].status, NeedStatus::Present);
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

namespace {

// An OpenRCT2 object file's row as its check fills it: the format, identifier, version
// and the DAT name its originalId carries ("" for none).
ObjectEntry OpenRct2Row(const std::string& path, int32_t format, const std::string& identifier,
                        const std::string& version, const std::string& datName = "", int32_t status = Ok) {
  ObjectEntry row{};
  std::snprintf(row.path, sizeof row.path, "%s", path.c_str());
  row.format = format;
  row.status = status;
  std::snprintf(row.identifier, sizeof row.identifier, "%s", identifier.c_str());
  std::snprintf(row.version, sizeof row.version, "%s", version.c_str());
  std::snprintf(row.name, sizeof row.name, "%s", datName.c_str());
  return row;
}

}  // namespace

// OpenRCT2's way with an OpenRCT2 park: its own objects first (by identifier, or by the DAT
// name an originalId carries), then the folder's OpenRCT2 object files the same way (one
// that carries a DAT name beats a .DAT file of it), then custom .DAT files by name, then
// what the park carries. A version other than the park names is information only.
TEST_F(MatchNeedsTest, OpenRct2ObjectsOfTheFolderAndOfOpenRct2) {
  const Bytes jsonDat = ObjectOf(0x01, "JSONDAT", 1);   // a .DAT that an OpenRCT2 object file beats
  const Bytes adopted = ObjectOf(0x01, "TTRFWD01", 2);  // a .DAT of a name OpenRCT2 brings itself
  const Bytes plain = ObjectOf(0x01, "PLAINDAT", 3);
  Put("JSONDAT.DAT", jsonDat);
  Put("TTRFWD01.DAT", adopted);
  Put("PLAINDAT.DAT", plain);
  Scan();
  ASSERT_EQ(rows_.size(), 3u);
  const fs::path folderPath = temp_.Path();
  rows_.push_back(OpenRct2Row((folderPath / "same.parkobj").string(), ParkObjFormat, "kit.ride.same", "1.0.0"));
  rows_.push_back(OpenRct2Row((folderPath / "newer.parkobj").string(), ParkObjFormat, "kit.ride.newer", "1.2"));
  rows_.push_back(OpenRct2Row((folderPath / "short.json").string(), JsonFormat, "kit.ride.short", "1.0"));
  rows_.push_back(OpenRct2Row((folderPath / "beats" / "object.json").string(), JsonFormat, "kit.scenery.beats", "1.0.0",
                              "JSONDAT "));
  rows_.push_back(OpenRct2Row((folderPath / "unpadded.parkobj").string(), ParkObjFormat, "kit.scenery.unpadded",
                              "1.0.0", "NAMED"));  // a name of fewer than 8 characters counts as padded
  rows_.push_back(OpenRct2Row((folderPath / "refused.parkobj").string(), ParkObjFormat, "kit.ride.refused", "1.0.0",
                              "REFUSED ", Error));
  rows_.push_back(OpenRct2Row((folderPath / "twist.parkobj").string(), ParkObjFormat, "rct2.ride.twist1", "9.0.0"));
  rows_.push_back(OpenRct2Row((folderPath / "noname.json").string(), JsonFormat, "", "1.0.0"));

  const auto dat = [](const std::string& name) {
    return KitParkItem{KitParkItem::Dat, MakeKitEntry(0x00000001, name, 0x1234), "", ""};
  };
  const auto json = [](const std::string& identifier, const std::string& version) {
    return KitParkItem{KitParkItem::Json, {}, identifier, version};
  };
  struct Case {
    KitParkItem item;
    OpenRct2Outcome outcome;
    NeedStatus status;
    const char* file;          // the row OpenRCT2 loads (file name), or null
    const char* bundled;       // OpenRCT2's own object, or null
    const char* otherVersion;  // the version OpenRCT2 takes, when another
  };
  const Case cases[] = {
      {json("kit.ride.same", "1.0.0"), OpenRct2Outcome::LoadsFile, NeedStatus::Present, "same.parkobj", nullptr, ""},
      {json("kit.ride.newer", "1.0.0"), OpenRct2Outcome::LoadsFile, NeedStatus::Present, "newer.parkobj", nullptr, "1.2"},
      {json("kit.ride.short", "1.0.0"), OpenRct2Outcome::LoadsFile, NeedStatus::Present, "short.json", nullptr, ""},
      {json("KIT.RIDE.SAME", "1.0.0"), OpenRct2Outcome::NotFound, NeedStatus::Missing, nullptr, nullptr, ""},
      {json("kit.ride.refused", "1.0.0"), OpenRct2Outcome::NotFound, NeedStatus::Missing, nullptr, nullptr, ""},
      {json("", "1.0.0"), OpenRct2Outcome::NotFound, NeedStatus::Missing, nullptr, nullptr, ""},
      // OpenRCT2's own object of that identifier, though the folder has one too.
      {json("rct2.ride.twist1", "1.0.0"), OpenRct2Outcome::Bundled, NeedStatus::OpenRct2, nullptr, "rct2.ride.twist1", ""},
      {json("rct2.ride.twist1", "2.0.0"), OpenRct2Outcome::Bundled, NeedStatus::OpenRct2, nullptr, "rct2.ride.twist1", "1.0"},
      // The folder's JSONDAT.DAT is the very object, but the OpenRCT2 object file that carries its name wins.
      {KitParkItem{KitParkItem::Dat, EntryOfObjectFile(jsonDat), "", ""}, OpenRct2Outcome::LoadsFile,
       NeedStatus::Present, "beats/object.json", nullptr, ""},
      {dat("NAMED"), OpenRct2Outcome::LoadsFile, NeedStatus::Present, "unpadded.parkobj", nullptr, ""},
      {dat("REFUSED"), OpenRct2Outcome::NotFound, NeedStatus::Missing, nullptr, nullptr, ""},
      {dat("PLAINDAT"), OpenRct2Outcome::LoadsOtherObject, NeedStatus::OtherVersion, "PLAINDAT.DAT", nullptr, ""},
      {dat("TTRFWD01"), OpenRct2Outcome::Bundled, NeedStatus::OpenRct2, nullptr, "toontowner.scenery_small.ttrfwd01", ""},
      {dat("#ALPINEC"), OpenRct2Outcome::Bundled, NeedStatus::OpenRct2, nullptr, "openrct2.ride.alpine_coaster", ""},
      {dat("ACWW33"), OpenRct2Outcome::Bundled, NeedStatus::OpenRct2, nullptr, "couger.scenery_wall.acww33", ""},
      {dat("acww33"), OpenRct2Outcome::NotFound, NeedStatus::Missing, nullptr, nullptr, ""},  // case counts
  };
  for (const Case& c : cases) {
    const std::string what = c.item.kind == KitParkItem::Json ? c.item.identifier + " " + c.item.version
                                                              : std::string(c.item.entry.data() + 4, c.item.entry.data() + 12);
    SCOPED_TRACE(what);
    OpenRct2ParkSpec recipe;
    recipe.lists = {{c.item.kind == KitParkItem::Json ? 0u : 1u, {c.item}}};
    const ParkRead read = ReadKit(BuildOpenRct2Park(recipe), "kit.park");
    ASSERT_TRUE(read.Ok()) << read.message;
    FolderObjects folder(rows_);
    const std::vector<NeedMatch> matches = MatchNeeds(read.park, folder);
    ASSERT_EQ(matches.size(), 1u);
    const NeedMatch& m = matches[0];
    EXPECT_EQ(m.openRct2, c.outcome);
    EXPECT_EQ(m.status, c.status);
    if (c.file == nullptr) {
      EXPECT_EQ(m.openRct2File, kNoRow);
    } else {
      ASSERT_NE(m.openRct2File, kNoRow);
      EXPECT_EQ(folder.FileName(m.openRct2File), c.file);
      if (c.status == NeedStatus::Present) {
        EXPECT_EQ(m.file, m.openRct2File);
      }
    }
    if (c.bundled == nullptr) {
      EXPECT_EQ(m.bundled, nullptr);
    } else {
      ASSERT_NE(m.bundled, nullptr);
      EXPECT_STREQ(m.bundled->identifier, c.bundled);
    }
    EXPECT_EQ(m.otherVersion, c.otherVersion);
    const bool refused = what.rfind("kit.ride.refused", 0) == 0 || what.rfind("REFUSED", 0) == 0;
    EXPECT_EQ(m.refusedFiles.size(), refused ? 1u : 0u);
  }
}

// Parks of early format versions name three of OpenRCT2's ride objects by their old
// identifiers; OpenRCT2 reads them as the new ones.
TEST_F(MatchNeedsTest, OldIdentifiersOfEarlyParksAreReadAsTheirNewOnes) {
  struct Case {
    uint32_t version;
    const char* identifier;
    const char* bundled;  // null: not found
  };
  const Case cases[] = {
      {12, "openrct2.ride.rmct1", "openrct2.ride.hybrid_coaster"},
      {12, "openrct2.ride.rmct2", "openrct2.ride.single_rail_coaster"},
      {13, "openrct2.ride.rmct1", nullptr},
      {14, "openrct2.ride.alp1", "openrct2.ride.alpine_coaster"},
      {15, "openrct2.ride.alp1", nullptr},
      {10, "openrct2.ride.hybrid_coaster", "openrct2.ride.hybrid_coaster"},
  };
  FolderObjects folder(rows_);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.identifier) + " in format " + std::to_string(c.version));
    OpenRct2ParkSpec recipe;
    recipe.targetVersion = recipe.minimumVersion = c.version;
    recipe.compression = 1;
    recipe.lists = {{0, {KitParkItem{KitParkItem::Json, {}, c.identifier, "1.0.0"}}}};
    const ParkRead read = ReadKit(BuildOpenRct2Park(recipe), "kit.park");
    ASSERT_TRUE(read.Ok()) << read.message;
    const NeedMatch match = MatchNeeds(read.park, folder).at(0);
    if (c.bundled == nullptr) {
      EXPECT_EQ(match.openRct2, OpenRct2Outcome::NotFound);
      EXPECT_EQ(match.status, NeedStatus::Missing);
    } else {
      EXPECT_EQ(match.openRct2, OpenRct2Outcome::Bundled);
      ASSERT_NE(match.bundled, nullptr);
      EXPECT_STREQ(match.bundled->identifier, c.bundled);
    }
  }
}

// In an RCT2 saved game the status stays the game's; what OpenRCT2 does follows the same
// rule as for its own parks.
TEST_F(MatchNeedsTest, SavedGamesKeepTheGamesStatusAndSayWhatOpenRct2Does) {
  const Bytes adopted = ObjectOf(0x01, "TTRFWD01", 2);
  Put("TTRFWD01.DAT", adopted);
  Scan();
  rows_.push_back(OpenRct2Row((temp_.Path() / "carrier.parkobj").string(), ParkObjFormat, "kit.scenery.carrier",
                              "1.0.0", "CARRIED "));
  SavedGameParts recipe;
  recipe.listSlots[128] = EntryOfObjectFile(adopted);
  recipe.listSlots[129] = MakeKitEntry(0x00000001, "CARRIED", 0x55);
  const ParkRead read = ReadKit(BuildSavedGame(recipe));
  ASSERT_TRUE(read.Ok()) << read.message;
  FolderObjects folder(rows_);
  const std::vector<NeedMatch> matches = MatchNeeds(read.park, folder);
  ASSERT_EQ(matches.size(), 2u);
  EXPECT_EQ(matches[0].status, NeedStatus::Present);  // the game takes the folder's file
  EXPECT_EQ(matches[0].openRct2, OpenRct2Outcome::Bundled);  // OpenRCT2 its own object of that name
  EXPECT_EQ(matches[1].status, NeedStatus::Missing);  // the game reads no OpenRCT2 object file
  EXPECT_EQ(matches[1].openRct2, OpenRct2Outcome::LoadsFile);
  EXPECT_EQ(folder.FileName(matches[1].openRct2File), "carrier.parkobj");
  const NeedCounts counts = CountNeeds(matches);
  EXPECT_EQ(counts.fromOpenRct2, 1u);
  EXPECT_EQ(counts.fromFolder, 1u);
  EXPECT_EQ(counts.notFound, 0u);
}
