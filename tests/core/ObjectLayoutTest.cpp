#include "objfile/ObjectLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/Corpus.h"
#include "kit/ObjectBuilder.h"
#include "kit/ObjectFileBuilder.h"
#include "objfile/ObjectFile.h"

using namespace quarvel;

namespace {

constexpr char kUntouched[] = "untouched";

struct WalkResult {
  std::string text;
  int32_t imageCount = 0;
  uint32_t directoryOffset = 0;
};

// Runs the walk over exactly `data` (a heap copy of its own size, so that a read past
// the end is caught by the sanitizer build) with stringText pre-set to kUntouched.
WalkResult Walk(uint32_t type, const std::vector<uint8_t>& data, int32_t language = 0) {
  std::vector<uint8_t> exact(data.begin(), data.end());
  char text[255];
  std::strcpy(text, kUntouched);
  WalkResult result;
  ScanObjectLayout(type, exact.empty() ? nullptr : exact.data(), uint32_t(exact.size()), language,
                   text, result.imageCount, result.directoryOffset);
  result.text = text;
  return result;
}

KitObject WithTables(uint32_t type, std::vector<KitStringTable> tables) {
  KitObject object;
  object.type = type;
  object.strings = std::move(tables);
  return object;
}

TEST(ObjectLayout, TableRows) {
  struct Row { uint32_t type; ObjectLayout layout; };
  constexpr Row kRows[] = {
      {0, {450, 3, false, true}}, {1, {28, 1, true, true}},   {2, {26, 1, true, true}},
      {3, {14, 1, true, true}},   {4, {12, 1, true, true}},   {5, {14, 1, false, true}},
      {6, {14, 1, true, true}},   {7, {270, 1, false, true}}, {8, {8, 1, false, true}},
      {9, {16, 1, false, true}},  {10, {8, 3, false, false}},
  };
  for (const Row& row : kRows) {
    const ObjectLayout* layout = ObjectLayoutOf(row.type);
    ASSERT_NE(layout, nullptr) << "type " << row.type;
    EXPECT_EQ(layout->fixedSize, row.layout.fixedSize) << "type " << row.type;
    EXPECT_EQ(layout->stringTables, row.layout.stringTables) << "type " << row.type;
    EXPECT_EQ(layout->hasBlock16, row.layout.hasBlock16) << "type " << row.type;
    EXPECT_EQ(layout->hasImages, row.layout.hasImages) << "type " << row.type;
  }
  EXPECT_EQ(ObjectLayoutOf(11), nullptr);
  EXPECT_EQ(ObjectLayoutOf(0xFFFFFFFF), nullptr);
}

TEST(ObjectLayout, CollectsTheChosenLanguagesText) {
  const std::string s300(300, 'x');
  const std::string s253(253, 'y');
  const std::string s254(254, 'z');
  struct Case {
    const char* name;
    uint32_t type;
    std::vector<KitStringTable> tables;
    int32_t language;
    std::string expected;  // kUntouched when nothing matches
  };
  const std::vector<KitStringTable> rideTables = {
      {{0, "Alpha"}, {2, "Alfa"}}, {{0, "Beta"}, {2, "Bravo"}}, {{2, "Charlie"}, {0, "Gamma"}}};
  const Case kCases[] = {
      {"ride, language 0", RideShop, rideTables, 0, "Alpha\r\nBeta\r\nGamma"},
      {"ride, language 2", RideShop, rideTables, 2, "Alfa\r\nBravo\r\nCharlie"},
      {"ride, language 1 finds nothing", RideShop, rideTables, 1, kUntouched},
      {"language -1 never matches", Walls, {{{0, "A"}}}, -1, kUntouched},
      {"language 256 never matches", Walls, {{{0, "A"}}}, 256, kUntouched},
      {"trailing blanks and a blank string", RideShop,
       {{{0, "Word   "}}, {{0, "     "}}, {{0, "Other"}}}, 0, "Word\r\nOther"},
      {"all trailing white space", Paths, {{{0, "A \t\v\f\r\n"}}}, 0, "A"},
      {"leading white space stays", Paths, {{{0, "  Lead"}}}, 0, "  Lead"},
      {"empty string adds no line", Banners, {{{0, "One"}, {0, ""}, {0, "Two"}}}, 0, "One\r\nTwo"},
      {"blank-only text stays untouched", Banners, {{{0, "   "}, {0, "\t"}}}, 0, kUntouched},
      {"several lines from one table", Water, {{{1, "Eins"}, {0, "One"}, {0, "Two"}}}, 0, "One\r\nTwo"},
      {"300 characters cut to 254", Water, {{{0, s300}}}, 0, s300.substr(0, 254)},
      {"a cut between CR and LF goes before the pair", Water, {{{0, s253}, {0, "abc"}}}, 0, s253},
      {"so does one inside a string", Water, {{{0, s253 + "\r\nx"}}}, 0, s253},
      {"a pair that fits stays whole", Water, {{{0, s253.substr(1) + "\r\nx"}}}, 0, s253.substr(1) + "\r\n"},
      {"254 characters then more", Water, {{{0, s254}, {0, "abc"}}}, 0, s254},
      {"scenario text, three tables", ScenarioText, {{{0, "Name"}}, {{0, "Park"}}, {{0, "Goal"}}}, 0,
       "Name\r\nPark\r\nGoal"},
      {"code-page bytes kept", ParkEntrance, {{{0, "Caf\xE9 \xDC"}}}, 0, "Caf\xE9 \xDC"},
  };
  for (const Case& c : kCases) {
    std::vector<uint8_t> data = BuildObjectData(WithTables(c.type, c.tables));
    EXPECT_EQ(Walk(c.type, data, c.language).text, c.expected) << c.name;
  }
}

// Where the image directory must start, counted by hand from the layout rules.
TEST(ObjectLayout, FindsTheImageDirectoryBehindEachPart) {
  struct Case {
    const char* name;
    KitObject object;
    uint32_t expectedOffset;
  };
  auto object = [](uint32_t type, std::vector<uint8_t> typeSpecific,
                   std::vector<std::pair<size_t, uint8_t>> fixedBytes = {}) {
    KitObject o;
    o.type = type;
    for (auto [index, value] : fixedBytes) SetFixedByte(o, index, value);
    o.typeSpecific = std::move(typeSpecific);
    o.images.push_back(BitmapImage(1, 1, {7}));
    return o;
  };
  std::vector<KitRideList> longList = {{std::vector<uint8_t>(0x0102, 1)}, {{1, 2}}, {}, {{3}, true}};
  const Case kCases[] = {
      {"ride, count 0 and empty lists", object(RideShop, RideShopPart(0)), 450 + 3 + 1 + 4},
      {"ride, count 0xFF and a 0x0102 list", object(RideShop, RideShopPart(0xFF, longList)),
       450 + 3 + 1 + 96 + (3 + 258) + (1 + 2) + 1 + (3 + 1)},
      {"small scenery, bit clear", object(SmallScenery, {}), 28 + 1 + 16},
      {"small scenery, only other bits set", object(SmallScenery, {}, {{6, 0xEF}}), 28 + 1 + 16},
      {"small scenery, bit set", object(SmallScenery, SmallSceneryPart({1, 2, 3, 4, 5}), {{6, 0x10}}),
       28 + 1 + 16 + 6},
      {"large scenery, bit clear, no tiles", object(LargeScenery, LargeSceneryPart(false, 0)), 26 + 1 + 16 + 2},
      {"large scenery, bit set, one tile", object(LargeScenery, LargeSceneryPart(true, 1), {{7, 0x04}}),
       26 + 1 + 16 + 1038 + 9 + 2},
      {"large scenery, three tiles", object(LargeScenery, LargeSceneryPart(false, 3), {{7, 0xFB}}),
       26 + 1 + 16 + 27 + 2},
      {"walls", object(Walls, {}), 14 + 1 + 16},
      {"banners", object(Banners, {}), 12 + 1 + 16},
      {"paths", object(Paths, {}), 14 + 1},
      {"path items", object(PathItems, {}), 14 + 1 + 16},
      {"scenery group, empty list", object(SceneryGroup, {0xFF}), 270 + 1 + 1},
      {"scenery group, two records", object(SceneryGroup, SceneryGroupPart(2)), 270 + 1 + 32 + 1},
      {"park entrance", object(ParkEntrance, {}), 8 + 1},
      {"water", object(Water, {}), 16 + 1},
  };
  for (const Case& c : kCases) {
    uint32_t built = 0;
    std::vector<uint8_t> data = BuildObjectData(c.object, &built);
    WalkResult r = Walk(c.object.type, data);
    EXPECT_EQ(r.directoryOffset, c.expectedOffset) << c.name;
    EXPECT_EQ(built, c.expectedOffset) << c.name << " (kit)";
    EXPECT_EQ(r.imageCount, 1) << c.name;
  }
}

TEST(ObjectLayout, AcceptsImageCountsFrom1To32766) {
  struct Case { uint32_t count; bool accepted; };
  constexpr Case kCases[] = {{1, true}, {32766, true}, {32767, false}, {0, false},
                             {0x8000, false}, {0xFFFFFFFF, false}};
  for (const Case& c : kCases) {
    KitObject o = SampleObject(Water, "W", 1);
    uint32_t at = 0;
    std::vector<uint8_t> data = BuildObjectData(o, &at);
    WriteU32(data.data() + at, c.count);
    WalkResult r = Walk(Water, data);
    EXPECT_EQ(r.imageCount, c.accepted ? int32_t(c.count) : 0) << c.count;
    EXPECT_EQ(r.directoryOffset, c.accepted ? at : 0u) << c.count;
    EXPECT_EQ(r.text, "W") << c.count;
  }
}

TEST(ObjectLayout, ScenarioTextNeverHasImages) {
  KitObject o = WithTables(ScenarioText, {{{0, "S"}}, {}, {}});
  o.trailing = BuildImageDirectory({BitmapImage(1, 1, {1}), BitmapImage(1, 1, {2})});
  WalkResult r = Walk(ScenarioText, BuildObjectData(o));
  EXPECT_EQ(r.text, "S");
  EXPECT_EQ(r.imageCount, 0);
  EXPECT_EQ(r.directoryOffset, 0u);
}

TEST(ObjectLayout, RefusesMissingDataAndUnknownTypes) {
  std::vector<uint8_t> data = BuildObjectData(SampleObject(Walls, "T", 2));
  char text[255] = "untouched";
  int32_t count = -5;
  uint32_t offset = 77;
  ScanObjectLayout(Walls, nullptr, uint32_t(data.size()), 0, text, count, offset);
  ScanObjectLayout(11, data.data(), uint32_t(data.size()), 0, text, count, offset);
  ScanObjectLayout(0xFFFFFFFF, data.data(), uint32_t(data.size()), 0, text, count, offset);
  EXPECT_STREQ(text, "untouched");
  EXPECT_EQ(count, -5);
  EXPECT_EQ(offset, 77u);
}

// Data that ends early: complete strings before the end stay, an unfinished string does
// not, and no image directory is set.
TEST(ObjectLayout, KeepsTheTextCollectedBeforeTheDataEnds) {
  std::vector<uint8_t> data = BuildObjectData(
      WithTables(RideShop, {{{0, "First"}, {0, "Second"}}, {{0, "Third"}}, {}}));
  auto cutAfter = [&](const std::string& marker, size_t extra) {
    auto it = std::search(data.begin(), data.end(), marker.begin(), marker.end());
    return std::vector<uint8_t>(data.begin(), it + std::ptrdiff_t(marker.size() + extra));
  };
  struct Case { const char* name; std::vector<uint8_t> data; std::string text; };
  const Case kCases[] = {
      {"inside the fixed part", std::vector<uint8_t>(data.begin(), data.begin() + 100), kUntouched},
      {"inside the first string", cutAfter("Fir", 0), kUntouched},
      {"before the first zero", cutAfter("First", 0), kUntouched},
      {"after the first string", cutAfter("First", 1), "First"},
      {"inside the second string", cutAfter("Sec", 0), "First"},
      {"before the first table's end", cutAfter("Second", 1), "First\r\nSecond"},
      {"after the first table", cutAfter("Second", 2), "First\r\nSecond"},
      {"after the third string", cutAfter("Third", 1), "First\r\nSecond\r\nThird"},
      {"after all tables", cutAfter("Third", 3), "First\r\nSecond\r\nThird"},
  };
  for (const Case& c : kCases) {
    WalkResult r = Walk(RideShop, c.data);
    EXPECT_EQ(r.text, c.text) << c.name;
    EXPECT_EQ(r.imageCount, 0) << c.name;
    EXPECT_EQ(r.directoryOffset, 0u) << c.name;
  }
}

// Every prefix of a valid object of every type: the walk stays inside the data, sets the
// directory exactly when its count is inside, and keeps a prefix of the full text.
TEST(ObjectLayout, WalksEveryPrefixOfEveryType) {
  for (uint32_t type = 0; type < kObjectTypeCount; ++type) {
    KitObject o = SampleObject(type, "Line one  ", 2);
    o.strings.back().push_back({0, "Line two"});
    o.strings.back().push_back({3, "Other"});
    switch (type) {
      case RideShop: o.typeSpecific = RideShopPart(2, {{{1, 2, 3}}, {std::vector<uint8_t>(300, 4)}}); break;
      case SmallScenery: SetFixedByte(o, 6, 0x10); o.typeSpecific = SmallSceneryPart({9, 8, 7}); break;
      case LargeScenery: SetFixedByte(o, 7, 0x04); o.typeSpecific = LargeSceneryPart(true, 2); break;
      case SceneryGroup: o.typeSpecific = SceneryGroupPart(2); break;
      default: break;
    }
    uint32_t at = 0;
    const std::vector<uint8_t> full = BuildObjectData(o, &at);
    const WalkResult whole = Walk(type, full);
    const bool hasImages = type != ScenarioText;
    ASSERT_EQ(whole.imageCount, hasImages ? 2 : 0) << "type " << type;
    ASSERT_EQ(whole.text, "Line one\r\nLine two") << "type " << type;
    for (size_t n = 0; n <= full.size(); ++n) {
      WalkResult r = Walk(type, std::vector<uint8_t>(full.begin(), full.begin() + std::ptrdiff_t(n)));
      const bool countInside = hasImages && n >= size_t(at) + 4;
      EXPECT_EQ(r.imageCount, countInside ? 2 : 0) << "type " << type << ", size " << n;
      EXPECT_EQ(r.directoryOffset, countInside ? at : 0u) << "type " << type << ", size " << n;
      if (r.text != kUntouched) {
        EXPECT_EQ(whole.text.rfind(r.text, 0), 0u) << "type " << type << ", size " << n << ": " << r.text;
      }
      if (countInside) {
        EXPECT_EQ(r.text, whole.text) << "type " << type << ", size " << n;
      }
    }
  }
}

// Real objects: every one that decodes has its image directory where the walk looks,
// with all its entries inside the data, and a text without trailing white space.
TEST(ObjectLayout, FindsTheDirectoryOfRealObjects) {
  const std::filesystem::path corpus = CorpusCopy(QUARVEL_SHARED_DIR);
  if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  int walked = 0;
  for (const auto& file : std::filesystem::recursive_directory_iterator(corpus)) {
    if (!file.is_regular_file() || file.path().extension() != ".DAT") continue;
    const std::string name = file.path().filename().string();
    const std::vector<uint8_t> bytes = ReadFileBytes(file.path());
    if (bytes.size() < kFileHeaderSize) continue;
    const uint32_t length = ReadU32(bytes, 17);
    std::vector<uint8_t> data;
    if (bytes.size() - kFileHeaderSize < length || !DecodeChunk(bytes[16], bytes.data() + 21, length, data)) continue;
    const uint32_t type = bytes[0] & 0x0F;
    if (type > ScenarioText) continue;
    ++walked;
    WalkResult r = Walk(type, data);
    ASSERT_NE(r.directoryOffset, 0u) << name;
    EXPECT_LE(uint64_t(r.directoryOffset) + 8 + 16 * uint64_t(r.imageCount), data.size()) << name;
    if (r.text != kUntouched) {
      EXPECT_FALSE(r.text.empty() || std::isspace(static_cast<unsigned char>(r.text.back()))) << name;
    }
  }
  EXPECT_GT(walked, 0);
}

}  // namespace
