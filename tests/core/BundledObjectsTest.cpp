// The objects OpenRCT2 brings itself: the lookups by identifier and by the DAT name of an
// originalId, and the built-in table against the catalogue data it was made from.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "openrct2/BundledObjects.h"

using namespace quarvel;

namespace {

TEST(BundledObjects, FoundByIdentifierExactly) {
  struct Case {
    const char* identifier;
    const char* found;  // null: none
    uint8_t type;
  };
  const Case cases[] = {
      {"rct2.ride.twist1", "rct2.ride.twist1", 0},
      {"toontowner.scenery_small.ttrfwd01", "toontowner.scenery_small.ttrfwd01", 1},
      {"couger.scenery_wall.acww33", "couger.scenery_wall.acww33", 3},  // the first row
      {"openrct2.terrain_edge.void", nullptr, 0},                        // no such object
      {"official.terrain_edge.void", "official.terrain_edge.void", 12},  // no originalId
      {"rct2.climate.warm", "rct2.climate.warm", 20},
      {"RCT2.RIDE.TWIST1", nullptr, 0},    // case counts
      {"rct2.ride.twist1 ", nullptr, 0},   // a trailing blank counts
      {"rct2.ride.twist", nullptr, 0},     // a prefix is not the object
      {"", nullptr, 0},
      {"zzz", nullptr, 0},                 // after the last row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.identifier);
    const BundledObject* object = FindBundledObject(c.identifier);
    if (c.found == nullptr) {
      EXPECT_EQ(object, nullptr) << object->identifier;
      continue;
    }
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->identifier, c.found);
    EXPECT_EQ(object->type, c.type);
  }
}

TEST(BundledObjects, FoundByTheDatNameOfTheirOriginalId) {
  struct Case {
    const char name[9];  // the 8 name bytes as a park stores them
    const char* found;   // null: none
  };
  const Case cases[] = {
      {"TWIST1  ", "rct2.ride.twist1"},
      {"TTRFWD01", "toontowner.scenery_small.ttrfwd01"},  // fan-made, adopted by OpenRCT2
      {"ACWW33  ", "couger.scenery_wall.acww33"},          // a name with blanks
      {"MG-PRAR ", "mamabear.scenery_wall.mg-prar"},
      {"#ALPINEC", "openrct2.ride.alpine_coaster"},        // OpenRCT2's own, no real DAT
      {"#BRKBLOK", "toontowner.scenery_small.xxbbbr01_fix"},
      {"BambooBs", "rct2ww.scenery_small.bamboobs"},       // letter case as the object has it
      {"BAMBOOBS", nullptr},                               // case counts
      {"ACWW33\0\0", nullptr},                            // blanks count
      {" ACWW33 ", nullptr},
      {"NOSUCHOB", nullptr},                               // a name no object carries
      {"        ", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name, 8));
    const BundledObject* object = FindBundledObjectByDatName(c.name);
    if (c.found == nullptr) {
      EXPECT_EQ(object, nullptr) << object->identifier;
      continue;
    }
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->identifier, c.found);
    EXPECT_EQ(std::memcmp(object->datName, c.name, 8), 0);
    EXPECT_TRUE(object->originalIdUsed);
  }
}

TEST(BundledObjects, EveryUsedDatNameFindsItsObject) {
  size_t named = 0, official = 0;
  for (const BundledObject& object : BundledObjects()) {
    EXPECT_EQ(FindBundledObject(object.identifier), &object) << object.identifier;
    if (!object.originalIdUsed) continue;
    ++named;
    official += std::strcmp(object.sourceGame, "official") == 0 ? 1 : 0;
    EXPECT_EQ(FindBundledObjectByDatName(object.datName), &object) << object.identifier;
  }
  EXPECT_EQ(BundledObjects().size(), 2501u);
  EXPECT_EQ(named, 2373u);
  EXPECT_EQ(official, 42u);  // the fan-made and OpenRCT2's own objects with a DAT name
}

const char* const kTypes[] = {
    "ride",          "scenery_small",   "scenery_large", "scenery_wall",     "footpath_banner",   "footpath_legacy",
    "footpath_item", "scenery_group",   "park_entrance", "water",            "scenario_meta",     "terrain_surface",
    "terrain_edge",  "station",         "music",         "footpath_surface", "footpath_railings", "audio",
    "peep_names",    "peep_animations", "climate",
};

// The committed table against the data it was generated from.
TEST(BundledObjects, TableMatchesTheCatalogueData) {
  std::ifstream in(std::string(QUARVEL_SHARED_DIR) + "/catalogue/openrct2-objects-v1.7.9.tsv");
  if (!in) GTEST_SKIP() << "catalogue data not present";
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "identifier\tobjectType\tversion\tsourceGame\toriginalId\tpath");
  const auto table = BundledObjects();
  size_t index = 0;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream fields(line);
    for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
    ASSERT_EQ(f.size(), 6u) << line;
    ASSERT_LT(index, table.size()) << "data has more rows than the table: " << line;
    const BundledObject& row = table[index++];
    EXPECT_EQ(row.identifier, f[0]) << line;
    ASSERT_LT(row.type, std::size(kTypes)) << line;
    EXPECT_EQ(kTypes[row.type], f[1]) << line;
    EXPECT_EQ(row.version, f[2]) << line;
    EXPECT_EQ(row.sourceGame, f[3]) << line;
    EXPECT_EQ(row.hasOriginalId, !f[4].empty()) << line;
    if (f[4].empty()) continue;
    ASSERT_EQ(f[4].size(), 26u) << line;
    EXPECT_EQ(row.flags, std::stoul(f[4].substr(0, 8), nullptr, 16)) << line;
    EXPECT_EQ(std::string(row.datName, 8), f[4].substr(9, 8)) << line;
    EXPECT_EQ(row.checksum, std::stoul(f[4].substr(18, 8), nullptr, 16)) << line;
    EXPECT_EQ(row.originalIdUsed, (row.flags & 0x0F) == row.type) << line;
  }
  EXPECT_EQ(index, table.size()) << "the table has more rows than the data";
}

}  // namespace
