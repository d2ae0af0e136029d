#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "kit/ObjectFileBuilder.h"
#include "objfile/ObjectFile.h"

using namespace quarvel;

namespace {

uint32_t ChecksumOf(const std::vector<uint8_t>& bytes) {
  uint32_t state = kChecksumStart;
  for (uint8_t b : bytes) state = ChecksumStep(state, b);
  return state;
}

TEST(ObjectChecksum, StepsGiveKnownValues) {
  EXPECT_EQ(ChecksumOf({0x61}), 0x4D39D79Bu);
  EXPECT_EQ(ChecksumOf({'a', 'b', 'c'}), 0xFE505675u);
  // The step touches only the low 8 bits before rotating.
  EXPECT_EQ(ChecksumStep(0x12345600, 0xFF), (0x123456FFu << 11) | (0x123456FFu >> 21));
}

TEST(ObjectChecksum, CoversByteZeroNameAndDecodedData) {
  std::mt19937 rng(7);
  std::vector<uint8_t> data(777);
  for (auto& b : data) b = uint8_t(rng());
  const char name[] = "ABC  x  ";
  const uint32_t base = ObjectChecksum(0x81, name, data.data(), data.size());

  std::vector<uint8_t> all{0x81};
  all.insert(all.end(), name, name + 8);
  all.insert(all.end(), data.begin(), data.end());
  EXPECT_EQ(base, ChecksumOf(all));
  EXPECT_EQ(base, KitChecksum(0x81, name, data));

  EXPECT_NE(ObjectChecksum(0x82, name, data.data(), data.size()), base) << "byte 0";
  for (int i = 0; i < 8; ++i) {
    char other[9];
    std::memcpy(other, name, 9);
    other[i] ^= 1;
    EXPECT_NE(ObjectChecksum(0x81, other, data.data(), data.size()), base) << "name byte " << i;
  }
  for (size_t at : {size_t(0), size_t(400), data.size() - 1}) {
    std::vector<uint8_t> other = data;
    other[at] ^= 0x40;
    EXPECT_NE(ObjectChecksum(0x81, name, other.data(), other.size()), base) << "data byte " << at;
  }
}

TEST(ObjectChecksum, FlagsBytesOneToThreeAreNotCovered) {
  ObjectFileParts fileParts;
  fileParts.flagsByte0 = FlagsByte(1, kSourceCodeGame);
  fileParts.decoded = {1, 2, 3, 4};
  const std::vector<uint8_t> plain = BuildObjectFile(fileParts);
  fileParts.flagsUpper[0] = 0x12;
  fileParts.flagsUpper[1] = 0x34;
  fileParts.flagsUpper[2] = 0xFF;
  const std::vector<uint8_t> upper = BuildObjectFile(fileParts);
  ObjectHeader a, b;
  ChunkHeader ca, cb;
  ASSERT_TRUE(ReadFileHeaders(plain, a, ca));
  ASSERT_TRUE(ReadFileHeaders(upper, b, cb));
  EXPECT_EQ(b.flags, 0xFF341281u);
  EXPECT_EQ(a.checksum, b.checksum);
  EXPECT_EQ(ObjectChecksum(b.Byte0(), b.name, fileParts.decoded.data(), fileParts.decoded.size()), b.checksum);
}

TEST(ObjectHeaders, ReadAndWriteTheTwentyOneBytes) {
  ObjectFileParts fileParts;
  fileParts.flagsByte0 = 0x8A;
  fileParts.flagsUpper[2] = 0x01;
  fileParts.name = "SCGASIA";
  fileParts.decoded = {9, 9, 9};
  fileParts.checksum = 0xA1B2C3D4;
  fileParts.length = 0xFFFFFFF0;
  const std::vector<uint8_t> file = BuildObjectFile(fileParts);
  ObjectHeader header;
  ChunkHeader chunk;
  ASSERT_TRUE(ReadFileHeaders(file, header, chunk));
  EXPECT_EQ(header.flags, 0x0100008Au);
  EXPECT_EQ(header.TypeBits(), 10u);
  EXPECT_EQ(header.SourceCode(), 8u);
  EXPECT_EQ(std::string(header.name, 8), "SCGASIA ");
  EXPECT_EQ(header.checksum, 0xA1B2C3D4u);
  EXPECT_EQ(chunk.encoding, 1);
  EXPECT_EQ(chunk.length, 0xFFFFFFF0u);

  uint8_t written[kFileHeaderSize];
  WriteFileHeaders(header, chunk, written);
  EXPECT_EQ(std::vector<uint8_t>(written, written + kFileHeaderSize),
            std::vector<uint8_t>(file.begin(), file.begin() + kFileHeaderSize));
  EXPECT_FALSE(ReadFileHeaders(std::span(file).first(kFileHeaderSize - 1), header, chunk));
}

TEST(ObjectHeaders, SourceAndTypeTexts) {
  struct SourceCase { uint32_t code; ObjectSource source; const char* text; };
  constexpr SourceCase kSources[] = {
      {8, Game, "RCT2"}, {1, ExpansionWW, "WW"}, {2, ExpansionTT, "TT"}, {0, Custom, "custom"},
      {3, Unknown, "??"}, {5, Unknown, "??"}, {9, Unknown, "??"}, {15, Unknown, "??"},
  };
  for (const auto& c : kSources) {
    EXPECT_EQ(SourceFromCode(c.code), c.source) << "code " << c.code;
    EXPECT_STREQ(ObjectSourceText(SourceFromCode(c.code)), c.text) << "code " << c.code;
  }
  // The sources only OpenRCT2's objects name have texts of their own, but no source code.
  for (const auto& [source, text] : {std::pair{Rct1, "RCT1"}, {Rct1AddedAttractions, "AA"},
                                     {Rct1LoopyLandscapes, "LL"}, {OpenRct2Official, "OpenRCT2"}})
    EXPECT_STREQ(ObjectSourceText(source), text) << source;
  const char* kTypes[] = {"Ride/Shop",        "Small Scenery",     "Large Scenery", "Walls",
                          "Banners",          "Paths",             "Path Items",    "Scenery Group",
                          "Park Entrance",    "Water",             "Scenario Text", "Terrain Surface",
                          "Terrain Edge",     "Station",           "Music",         "Footpath Surface",
                          "Footpath Railings", "Audio",            "Peep Names",    "Peep Animations",
                          "Climate"};
  for (uint32_t t = 0; t < 21; ++t) EXPECT_STREQ(ObjectTypeText(t), kTypes[t]) << t;
  EXPECT_STREQ(ObjectTypeText(21), "");
  EXPECT_STREQ(ObjectTypeText(0xFFFFFFFF), "");
}

struct NameCase { const char* text; bool valid; };
constexpr NameCase kNames[] = {
    {"ABC     ", true},  {"        ", false}, {" ABC", false},    {"A B", true},
    {"A|B", true},       {"A?B", false},      {"AB\xE9", false},  {"\xE9" "AB", false},
    {"ABC\t", true},     {"", false},         {"ABCDEFGH", true}, {"ABCDEFGHI", false},
    {"ABCDEFGH  ", true}, {"A\x1F", false},   {"\tABC", false},   {"AB\r\n\v\f", true},
    {"A\x7F", true},     {"A\\B", false},     {"A/B", false},     {"A:B", false},
    {"A*B", false},      {"A\"B", false},     {"A<B", false},     {"A>B", false},
    {"!", true},         {"\x80", false},
};

TEST(ObjectName, FollowsTheNameRule) {
  for (const auto& c : kNames) EXPECT_EQ(IsValidObjectName(c.text), c.valid) << '"' << c.text << '"';
  EXPECT_FALSE(IsValidObjectName(nullptr));
  const char stored[9] = {'A', 'B', '\0', '?', '?', '?', '?', '?', '\0'};  // ends at its first zero
  EXPECT_TRUE(IsValidObjectName(stored));
}

}  // namespace
