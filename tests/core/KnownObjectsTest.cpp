#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "text/Utility.h"
#include "objfile/KnownObjects.h"

using namespace quarvel;

namespace {

struct TellingRow {
  const char* name;
  int32_t source;
  uint32_t size;
  uint32_t checksum;
  const char* md5;
};

constexpr TellingRow kTellingRows[] = {
    {"1920PATH", 2, 112257, 0x256783DF, "f3d2888e a0b70832 52ea255f e66a5407"},
    {"1X1ATREE", 1, 6687, 0xDB777DBE, "19c4b0a9 b67e6a63 d8d31e89 558f20f5"},
    {"4X4     ", 0, 224942, 0xE995F756, "d16b0e0d f55109d9 6521ef85 5a0597be"},
    {"4X4DINER", 2, 54083, 0x2ACC3BEC, "621fedbc 7676e079 85b71dce 06f5a003"},
    {"BambooBs", 1, 16418, 0xD5F209DB, "b6a86f62 09b5794f e0fc8acf 02e4fb57"},
    {"SCGASIA ", 1, 4007, 0xFC87C768, "952d51b2 22c02c7b 40e92092 51694725"},
    {"ZLOG    ", 0, 490252, 0xD06F19D7, "060ecf87 04dbf8ac ba10ed6b 0cee8459"},
};

TEST(KnownObjects, TableRunsFrom1920PathToZlog) {
  const auto table = KnownObjectCatalogue();
  ASSERT_FALSE(table.empty());
  EXPECT_STREQ(table.front().name, "1920PATH");
  EXPECT_STREQ(table.back().name, "ZLOG    ");
  size_t bySource[3] = {};
  for (const KnownObject& row : table) {
    ASSERT_GE(row.source, 0) << row.name;
    ASSERT_LE(row.source, 2) << row.name;
    ++bySource[row.source];
  }
  EXPECT_EQ(table.size(), 2109u);
  EXPECT_EQ(bySource[0], 759u);
  EXPECT_EQ(bySource[1], 712u);
  EXPECT_EQ(bySource[2], 638u);
}

// The walk stops at the first row that sorts after the name, so the table must be in
// strictly ascending order under the program's own comparison (which also rules out a
// name twice, whatever its case).
TEST(KnownObjects, RowsAscendUnderTheProgramsComparison) {
  const auto table = KnownObjectCatalogue();
  for (size_t i = 0; i + 1 < table.size(); ++i) {
    ASSERT_EQ(std::strlen(table[i].name), 8u) << table[i].name;
    ASSERT_EQ(ComparePrefix(table[i].name, table[i + 1].name), 1)
        << table[i].name << " / " << table[i + 1].name;
  }
}

TEST(KnownObjects, TellingRowsHoldTheirValues) {
  for (const TellingRow& want : kTellingRows) {
    const KnownObject* row = FindKnownObject(want.name, want.source);
    ASSERT_NE(row, nullptr) << want.name;
    EXPECT_STREQ(row->name, want.name);
    EXPECT_EQ(row->size, want.size) << want.name;
    EXPECT_EQ(row->checksum, want.checksum) << want.name;
    EXPECT_STREQ(row->md5, want.md5) << want.name;
  }
  const KnownObject* fourByFour = FindKnownObject("4X4     ", 0);
  ASSERT_NE(fourByFour, nullptr);
  EXPECT_TRUE(fourByFour->hasOtherChecksum);
  EXPECT_EQ(fourByFour->otherChecksum, 0x0DB8676Cu);
  const KnownObject* diner = FindKnownObject("4X4DINER", 2);
  ASSERT_NE(diner, nullptr);
  EXPECT_FALSE(diner->hasOtherChecksum);
}

struct LookupCase {
  const char* name;
  int32_t source;
  const char* found;  // the row's name, or null for no match
};

constexpr LookupCase kLookups[] = {
    {"1920PATH", 2, "1920PATH"},
    {"1920PATH", 0, nullptr},     // the name matches, the source does not
    {"1920path", 2, "1920PATH"},
    {"0AAAAAAA", 2, nullptr},     // sorts before the first row
    {"ZLOG    ", 0, "ZLOG    "},
    {"ZLOG    ", 1, nullptr},
    {"ZZZZZZZZ", 0, nullptr},     // sorts after the last row
    {"bambooBS", 1, "BambooBs"},
    {"4X4     ", 0, "4X4     "},
    {"4X4     ", 2, nullptr},     // a padded name is not a prefix of 4X4DINER
    {"4X4", 0, "4X4     "},       // a name cut short by a zero byte ...
    {"4X4", 2, "4X4DINER"},       // ... matches the first row of its source that begins so
    {"1X1ATRE", 1, "1X1ATRE2"},
    {"", 2, "1920PATH"},
    {nullptr, 2, nullptr},
};

TEST(KnownObjects, LookupWalksByNameThenSource) {
  for (const LookupCase& c : kLookups) {
    const KnownObject* row = FindKnownObject(c.name, c.source);
    const std::string label = std::string(c.name ? c.name : "(null)") + " / " + std::to_string(c.source);
    if (!c.found) {
      EXPECT_EQ(row, nullptr) << label << " found " << (row ? row->name : "");
    } else {
      ASSERT_NE(row, nullptr) << label;
      EXPECT_STREQ(row->name, c.found) << label;
      EXPECT_EQ(row->source, c.source) << label;
    }
  }
}

// The committed table against the data it was generated from.
TEST(KnownObjects, TableMatchesTheCatalogueData) {
  std::ifstream in(std::string(QUARVEL_SHARED_DIR) + "/catalogue/known_objects.tsv");
  if (!in) GTEST_SKIP() << "catalogue data not present";
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "name\tsource\tsize\tchecksum\tmd5\tother_checksum");
  const auto table = KnownObjectCatalogue();
  size_t index = 0;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream fields(line);
    for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
    if (line.back() == '\t') f.emplace_back();
    ASSERT_EQ(f.size(), 6u) << line;
    ASSERT_LT(index, table.size()) << "data has more rows than the table: " << line;
    const KnownObject& row = table[index++];
    std::string padded = f[0];
    padded.resize(8, ' ');
    EXPECT_EQ(row.name, padded) << line;
    EXPECT_EQ(row.source, std::stoi(f[1])) << line;
    EXPECT_EQ(row.size, std::stoul(f[2])) << line;
    EXPECT_EQ(row.checksum, std::stoul(f[3], nullptr, 16)) << line;
    EXPECT_EQ(row.md5, f[4]) << line;
    EXPECT_EQ(row.hasOtherChecksum, !f[5].empty()) << line;
    if (!f[5].empty()) {
      EXPECT_EQ(row.otherChecksum, std::stoul(f[5], nullptr, 16)) << line;
    }
  }
  EXPECT_EQ(index, table.size()) << "table has rows the data lacks";
}

}  // namespace
