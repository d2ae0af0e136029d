// The small readers of an OpenRCT2 object's fields: versions, originalId numbers, image
// texts and ranges, identifiers the engine renamed, the text shown in a language.
#include <gtest/gtest.h>

#include <string>

#include "openrct2/ImageList.h"
#include "openrct2/ObjectStrings.h"
#include "openrct2/OriginalId.h"
#include "openrct2/RenamedIdentifiers.h"
#include "openrct2/VersionText.h"

using namespace quarvel;

namespace {

TEST(OpenRct2Fields, VersionsReadAsTheEngineReadsThem) {
  struct Case { const char* text; const char* held; bool malformed, tooHigh, tooMany; };
  const Case kCases[] = {
      {"", "0.0.0", false, false, false},          {"1", "1.0.0", false, false, false},
      {"1.2", "1.2.0", false, false, false},       {"1.2.3", "1.2.3", false, false, false},
      {"1.x.3", "1.0.0", true, false, false},      {"a", "0.0.0", true, false, false},
      {"1..3", "1.0.0", true, false, false},       {"65535.65536", "65535.65535.0", false, true, false},
      {"99999999999999999999", "65535.0.0", false, true, false},
      {"1.0.0.1", "1.0.0", false, false, true},    {"1.0.0.", "1.0.0", false, false, true},
      {"+1", "0.0.0", true, false, false},         {" 1", "0.0.0", true, false, false},
  };
  for (const auto& c : kCases) {
    const ObjectVersion v = ReadObjectVersion(c.text);
    EXPECT_EQ(v.Text(), c.held) << c.text;
    EXPECT_EQ(v.malformed, c.malformed) << c.text;
    EXPECT_EQ(v.tooHigh, c.tooHigh) << c.text;
    EXPECT_EQ(v.tooManyParts, c.tooMany) << c.text;
  }
}

TEST(OpenRct2Fields, OriginalIdNumbersReadAsStrtoulReadsThem) {
  struct Case { const char* text; bool read; uint32_t value; };
  const Case kCases[] = {
      {"0A188A80", true, 0x0A188A80}, {"00000009", true, 9},     {"  12abz", true, 0x12AB},
      {"0x1F    ", true, 0x1F},       {"0xzz    ", true, 0},     {"-1      ", true, 0xFFFFFFFF},
      {"+ff     ", true, 0xFF},       {"zzzzzzzz", false, 0},    {"        ", false, 0},
      {"-       ", false, 0},         {"0", true, 0},
  };
  for (const auto& c : kCases) {
    uint32_t value = 12345;
    EXPECT_EQ(ReadHexLikeStrtoul(c.text, value), c.read) << c.text;
    if (c.read) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
  const OriginalId used = ReadOriginalId("0A188A80|FUNCAKE |042CE30B");
  EXPECT_TRUE(used.present);
  EXPECT_FALSE(used.noHexDigits);
  EXPECT_EQ(used.TypeBits(), 0u);
  EXPECT_STREQ(used.name, "FUNCAKE ");
  EXPECT_EQ(used.checksum, 0x042CE30Bu);
  EXPECT_FALSE(ReadOriginalId("0A188A80|FUNCAKE|042CE30B").present) << "25 characters are ignored";
  EXPECT_TRUE(ReadOriginalId("00000000#FUNCAKE ?042CE30B").present) << "the separators are not checked";
  EXPECT_TRUE(ReadOriginalId("00000000|FUNCAKE |ghijklmn").noHexDigits);
}

TEST(OpenRct2Fields, ImageTextsAddTheirImages) {
  struct Case { const char* text; bool good; bool adds; ImageKind kind; int64_t length; const char* file; };
  const Case kCases[] = {
      {"", true, true, ImageKind::Empty, 1, ""},
      {"$G1[5]", true, true, ImageKind::GameSprites, 1, ""},
      {"$G1[3..1]", true, true, ImageKind::GameSprites, 3, ""},
      {"$G1", true, false, ImageKind::GameSprites, 1, ""},
      {"$CSG[0..9]", true, true, ImageKind::Rct1Sprites, 10, ""},
      {"$RCT2:OBJDATA/WTRCYAN.DAT[0..1]", true, true, ImageKind::Rct2Object, 2, "WTRCYAN.DAT"},
      {"$LGX:images.dat[2..4]", true, true, ImageKind::Lgx, 3, "images.dat"},
      {"$LGX:images.dat", true, true, ImageKind::Lgx, 1, "images.dat"},
      {"$G1[0..x]", false, true, ImageKind::GameSprites, 1, ""},
      {"$G1[ 1]", false, true, ImageKind::GameSprites, 1, ""},
      {"$G1[]", false, true, ImageKind::GameSprites, 1, ""},
      {"images/0.png", true, true, ImageKind::Empty, 1, ""},
  };
  for (const auto& c : kCases) {
    ImageRef ref;
    bool adds = false;
    std::string failure;
    EXPECT_EQ(ReadImageText(c.text, ref, adds, failure), c.good) << c.text;
    if (!c.good) {
      EXPECT_FALSE(failure.empty()) << c.text;
      continue;
    }
    EXPECT_EQ(adds, c.adds) << c.text;
    EXPECT_EQ(ref.kind, c.kind) << c.text;
    EXPECT_EQ(ref.file, c.file) << c.text;
    if (ref.ranged) {
      EXPECT_EQ(ref.RangeLength(), c.length) << c.text;
    }
  }
}

TEST(OpenRct2Fields, OldIdentifiersAreKnownByTheirForm) {
  struct Case { const char* id; bool renamed; };
  const Case kCases[] = {
      {"rct2.funcake", true},           {"rct2.ww.iceent", true},        {"rct2.tt.pavement", true},
      {"official.acww33", true},        {"rct2.pathsurface.tarmac", true}, {"openrct2.railings.wood", true},
      {"rct2.ride.funcake", false},     {"rct2ww.park_entrance.iceent", false}, {"official.water.x", false},
      {"me.water.blue", false},         {"", false},                     {"rct2", false},
      {"rct2.", false},                 {"x7.ride.mega_coaster", false},
  };
  for (const auto& c : kCases) EXPECT_EQ(IsRenamedIdentifier(c.id), c.renamed) << c.id;
}

TEST(OpenRct2Fields, TheShownTextFallsBackAsTheEngineDoes) {
  const std::vector<ObjectString> strings = {
      {"name", "de-DE", "Karussell"}, {"name", "ar-EG", "A"}, {"name", "en-GB", "Merry-Go-Round"},
      {"description", "fr-FR", "Manège"}, {"name", "fr", "ignored"},
  };
  struct Case { int32_t language; const char* key; const char* text; };
  const Case kCases[] = {
      {3, "name", "Karussell"}, {0, "name", "Merry-Go-Round"}, {2, "name", "Merry-Go-Round"},
      {99, "name", "Merry-Go-Round"}, {0, "description", "Manège"}, {0, "capacity", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(ChosenText(strings, c.key, c.language), c.text) << c.language << c.key;
  // Without British English the first known locale in the engine's order.
  EXPECT_EQ(ChosenText({{"name", "sv-SE", "S"}, {"name", "ca-ES", "C"}, {"name", "en", "E"}}, "name", 1), "C");
  EXPECT_TRUE(IsKnownLocale("pt-BR"));
  for (const char* code : {"en", "en-gb", "ar-Eg", "ar_EG", ""}) EXPECT_FALSE(IsKnownLocale(code)) << code;
}

}  // namespace
