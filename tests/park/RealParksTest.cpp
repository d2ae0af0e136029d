// The real park, scenario and track design files of the shared folder, each read with the
// counts its notes give.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "ParkTestSupport.h"
#include "park/ParkEntry.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

struct SavedGameCase {
  const char* file;
  ParkKind kind;
  uint32_t slots;
  std::map<uint32_t, uint32_t> bySource;
  std::set<std::string> custom;  // the custom objects' names
  const char* scenarioText;      // the scenario text object's name, "" for none
  uint32_t build;                // 0: not checked
};

TEST(RealParksTest, SavedGamesAndScenariosGiveTheirCounts) {
  if (RealParks().empty()) GTEST_SKIP() << "no shared park files";
  const SavedGameCase kCases[] = {
      {"sv6/Test_park_big_with_scenery_blocks.sv6", ParkKind::SavedGame, 531,
       {{8, 222}, {1, 170}, {2, 136}, {0, 2}, {3, 1}}, {"XXBBBR01", "TTRFTL03"}, "", 0},
      {"sv6/Spacek_Boardwalk_(2).sv6", ParkKind::SavedGame, 567, {}, {"GREPATHM"}, "", 0},
      {"sv6/Forest_Frontiers.sv6", ParkKind::SavedGame, 284, {{8, 284}}, {}, "", 0},
      {"sv6/My_test_park_with_burgers.sv6", ParkKind::SavedGame, 215, {{8, 215}}, {}, "", 0},
      {"sv6/bpb.sv6", ParkKind::SavedGame, 546, {{8, 546}}, {}, "", 0},
      {"sv6/small_park_with_ferris_wheel.sv6", ParkKind::SavedGame, 276, {{8, 275}, {2, 1}}, {}, "", 0},
      {"sc6/Extreme_Heights.SC6", ParkKind::Scenario, 485, {}, {}, "STEX26", 201010},
      {"sc6/Europe_-_Renovation.SC6", ParkKind::Scenario, 437, {{8, 299}, {1, 138}}, {}, "STEX61", 201035},
      {"sc6/My_test_park.sc6", ParkKind::Scenario, 215, {}, {}, "", 0},
  };
  for (const SavedGameCase& c : kCases) {
    SCOPED_TRACE(c.file);
    const ParkRead read = ReadParkFile((RealParks() / c.file).string().c_str());
    ASSERT_TRUE(read.Ok()) << read.message;
    const ParkFile& park = read.park;
    EXPECT_EQ(park.kind, c.kind);
    EXPECT_EQ(park.formatVersion, 120001u);
    if (c.build != 0) {
      EXPECT_EQ(park.buildNumber, c.build);
    }
    EXPECT_EQ(park.entriesNamed, c.slots);
    EXPECT_EQ(park.checksum, ChecksumResult::Valid);
    EXPECT_TRUE(park.packed.empty());
    // The map chunk of the original scenario is shorter than its nominal size: not a problem.
    EXPECT_TRUE(park.problems.empty()) << park.problems.front().text;

    const EntryCounts counts = CountEntries(park);
    EXPECT_EQ(counts.json, 0u);
    if (!c.bySource.empty()) {
      EXPECT_EQ(counts.bySource, c.bySource);
    }
    std::set<std::string> custom, texts;
    for (const NeededObject& need : park.needs) {
      if (IsCustomEntry(need.entry)) custom.insert(TrimmedName(need.entry));
      if (need.entry.TypeBits() == ScenarioText) texts.insert(TrimmedName(need.entry));
    }
    EXPECT_EQ(custom, c.custom);
    EXPECT_EQ(texts, *c.scenarioText ? std::set<std::string>{c.scenarioText} : std::set<std::string>{});
    // Every slot names a distinct object; a scenario's info entry is its slot 720.
    EXPECT_EQ(park.needs.size(), c.slots);
    EXPECT_EQ(!park.scenarioName.empty(), c.kind == ParkKind::Scenario);
  }
}

TEST(RealParksTest, ScenarioNamesComeFromTheInfoChunk) {
  if (RealParks().empty()) GTEST_SKIP() << "no shared park files";
  EXPECT_EQ(ReadParkFile((RealParks() / "sc6/Extreme_Heights.SC6").string().c_str()).park.scenarioName,
            "Extreme Heights");
  // As the file has it, with a blank in front.
  EXPECT_EQ(ReadParkFile((RealParks() / "sc6/Europe_-_Renovation.SC6").string().c_str()).park.scenarioName,
            " Europe - Renovation");
}

struct OpenRct2Case {
  const char* file;
  uint32_t version;
  ParkCompression compression;
  uint32_t dat, custom, json;
  size_t packedDat, packedParkObj;
};

TEST(RealParksTest, OpenRct2ParksGiveTheirCounts) {
  if (RealParks().empty()) GTEST_SKIP() << "no shared park files";
  // The notes say that none of these carries objects; three of them do all the same, in a
  // packed-objects chunk: 5 and 117 .DAT files, and 3 OpenRCT2 objects.
  const OpenRct2Case kCases[] = {
      {"park/peninsula-economy.park", 10, ParkCompression::Gzip, 620, 27, 14, 0, 0},
      {"park/two_ponds-economy.park", 14, ParkCompression::Gzip, 692, 12, 24, 5, 0},
      {"park/forest_frontiers-economy.park", 57, ParkCompression::Zstd, 815, 27, 55, 0, 0},
      {"park/mega_park-sandbox.park", 59, ParkCompression::Zstd, 826, 45, 61, 0, 3},
      {"park/jungly_mtn-economy.park", 30, ParkCompression::Gzip, 709, 127, 9, 117, 0},
  };
  for (const OpenRct2Case& c : kCases) {
    SCOPED_TRACE(c.file);
    const ParkRead read = ReadParkFile((RealParks() / c.file).string().c_str());
    ASSERT_TRUE(read.Ok()) << read.message;
    const ParkFile& park = read.park;
    EXPECT_EQ(park.kind, ParkKind::OpenRct2Park);
    EXPECT_EQ(park.formatVersion, c.version);
    EXPECT_EQ(park.compression, c.compression);
    EXPECT_EQ(park.checksum, ChecksumResult::Valid);
    EXPECT_TRUE(park.problems.empty()) << park.problems.front().text;
    const EntryCounts counts = CountEntries(park);
    EXPECT_EQ(counts.dat, c.dat);
    EXPECT_EQ(counts.custom, c.custom);
    EXPECT_EQ(counts.json, c.json);
    const auto packedOf = [&](PackedKind kind) {
      return size_t(std::count_if(park.packed.begin(), park.packed.end(),
                                  [kind](const PackedObject& p) { return p.kind == kind; }));
    };
    EXPECT_EQ(packedOf(PackedKind::Dat), c.packedDat);
    EXPECT_EQ(packedOf(PackedKind::ParkObj), c.packedParkObj);
    for (const PackedObject& packed : park.packed) {
      if (packed.kind != PackedKind::Dat) continue;
      EXPECT_TRUE(packed.entryMatchesFile) << TrimmedName(packed.entry);
      EXPECT_TRUE(packed.listed) << TrimmedName(packed.entry);
    }
  }
}

struct TrackCase {
  const char* file;
  const char* vehicle;
  uint32_t sceneryRecords;
  std::set<std::string> scenery;
};

TEST(RealParksTest, TrackDesignsNameTheirVehicleAndScenery) {
  if (RealParks().empty()) GTEST_SKIP() << "no shared park files";
  const TrackCase kCases[] = {
      {"td6/blackwidow.td6", "MFT", 81, {"SUPPW1", "PATHASH", "WALLWD32", "WALLWD16"}},
      {"td6/mischief.td6", "PTCT1", 0, {}},
      {"td6/wooden-simple.TD6", "PTCT1", 0, {}},
      {"td6/junior-simple.TD6", "ZLOG", 0, {}},
      {"td6/B_HumanCoaster1.td6", "PTCT2", 0, {}},
  };
  for (const TrackCase& c : kCases) {
    SCOPED_TRACE(c.file);
    const ParkRead read = ReadParkFile((RealParks() / c.file).string().c_str());
    ASSERT_TRUE(read.Ok()) << read.message;
    const ParkFile& park = read.park;
    EXPECT_EQ(park.kind, ParkKind::TrackDesign);
    EXPECT_EQ(park.formatVersion, 2u);
    EXPECT_EQ(park.checksum, ChecksumResult::Valid);
    EXPECT_TRUE(park.problems.empty()) << park.problems.front().text;
    ASSERT_FALSE(park.needs.empty());
    EXPECT_EQ(TrimmedName(park.needs[0].entry), c.vehicle);
    EXPECT_EQ(park.needs[0].entry.TypeBits(), uint32_t(RideShop));
    EXPECT_EQ(park.entriesNamed, 1 + c.sceneryRecords);
    std::set<std::string> scenery;
    for (size_t i = 1; i < park.needs.size(); ++i) scenery.insert(TrimmedName(park.needs[i].entry));
    EXPECT_EQ(scenery, c.scenery);
    EXPECT_EQ(park.needs.size(), 1 + c.scenery.size());
  }
}

TEST(RealParksTest, AnRct1TrackDesignIsRefused) {
  if (RealParks().empty()) GTEST_SKIP() << "no shared park files";
  const ParkRead read = ReadParkFile((RealParks() / "td6/raptor.td4").string().c_str());
  EXPECT_EQ(read.refusal, ParkRefusal::TrackDesignTd4);
  EXPECT_EQ(read.message, "An RCT1 track design (TD4): only RCT2 track designs (TD6) are read.");
}

}  // namespace
