#include "kit/ObjectBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "objfile/ObjectLayout.h"
#include "objfile/ObjectFile.h"

using namespace quarvel;

namespace {

// Draws RunLength data onto a width x height canvas of zeros, reading every byte through
// at() so that a run that leaves the data fails the test instead of reading past it.
std::vector<uint8_t> DrawRunLength(const std::vector<uint8_t>& data, int width, int height) {
  std::vector<uint8_t> canvas(size_t(width) * size_t(height), 0);
  for (int y = 0; y < height; ++y) {
    size_t at = size_t(data.at(2 * size_t(y))) | size_t(data.at(2 * size_t(y) + 1)) << 8;
    for (;;) {
      uint8_t count = data.at(at), x = data.at(at + 1);
      for (int i = 0; i < (count & 0x7F); ++i) {
        EXPECT_LT(x + i, width) << "row " << y;
        if (x + i < width) canvas[size_t(y) * size_t(width) + size_t(x + i)] = data.at(at + 2 + size_t(i));
      }
      at += 2 + size_t(count & 0x7F);
      if (count & 0x80) break;
    }
  }
  return canvas;
}

TEST(ObjectBuilder, RunLengthImagesDrawBackToTheirPixels) {
  struct Case { const char* name; int width, height; std::vector<uint8_t> pixels; };
  std::vector<uint8_t> wide(300, 9);
  wide[0] = 0;
  const Case kCases[] = {
      {"one pixel", 1, 1, {5}},
      {"transparent pixel", 1, 1, {0}},
      {"holes in rows", 5, 3, {0, 1, 2, 0, 3, /**/ 0, 0, 0, 0, 0, /**/ 4, 0, 0, 0, 5}},
      {"pattern", 17, 9, PatternPixels(17, 9, 3)},
      {"run split at 127, start column 1..255", 300, 1, wide},
      {"no rows", 4, 0, {}},
  };
  for (const Case& c : kCases) {
    std::vector<uint8_t> data = EncodeRunLengthImage(c.pixels, c.width, c.height);
    EXPECT_EQ(DrawRunLength(data, c.width, c.height), c.pixels) << c.name;
  }
}

TEST(ObjectBuilder, RunLengthBytesAreAsStored) {
  // Row 0: runs at columns 1 (2 pixels) and 4 (1 pixel, last); row 1: transparent.
  std::vector<uint8_t> data = EncodeRunLengthImage({0, 7, 8, 0, 9, /**/ 0, 0, 0, 0, 0}, 5, 2);
  std::vector<uint8_t> expected = {4, 0, 11, 0, /* row 0 */ 0x02, 1, 7, 8, 0x81, 4, 9, /* row 1 */ 0x80, 0};
  EXPECT_EQ(data, expected);
  std::vector<uint8_t> farRun(257, 0);
  farRun[256] = 1;  // would start at column 256
  EXPECT_THROW(EncodeRunLengthImage(farRun, 257, 1), std::invalid_argument);
  EXPECT_THROW(EncodeRunLengthImage({1, 2, 3}, 2, 2), std::invalid_argument);
}

// The image directory parsed back: count, data size, entries and each image's bytes.
void ExpectDirectory(std::span<const uint8_t> data, uint32_t at, const std::vector<KitImage>& images,
                     const std::string& name) {
  ASSERT_LE(size_t(at) + 8, data.size()) << name;
  EXPECT_EQ(ReadU32(data, at), images.size()) << name;
  uint32_t dataSize = ReadU32(data, at + 4);
  size_t imageData = size_t(at) + 8 + 16 * images.size();
  ASSERT_EQ(imageData + dataSize, data.size()) << name;
  uint32_t expectedOffset = 0;
  for (size_t i = 0; i < images.size(); ++i) {
    size_t entry = size_t(at) + 8 + 16 * i;
    const KitImage& image = images[i];
    EXPECT_EQ(ReadU32(data, entry), expectedOffset) << name << " image " << i;
    EXPECT_EQ(int16_t(ReadU16(data, entry + 4)), image.width) << name << " image " << i;
    EXPECT_EQ(int16_t(ReadU16(data, entry + 6)), image.height) << name << " image " << i;
    EXPECT_EQ(ReadU16(data, entry + 12), image.flags) << name << " image " << i;
    std::vector<uint8_t> stored(data.begin() + std::ptrdiff_t(imageData + expectedOffset),
                                data.begin() + std::ptrdiff_t(imageData + expectedOffset + image.data.size()));
    EXPECT_EQ(stored, image.data) << name << " image " << i;
    expectedOffset += uint32_t(image.data.size());
  }
  EXPECT_EQ(dataSize, expectedOffset) << name;
}

TEST(ObjectBuilder, ObjectsOfEveryTypeWalkBack) {
  for (uint32_t type = 0; type < kObjectTypeCount; ++type) {
    const std::string name = "type " + std::to_string(type);
    KitObject object = SampleObject(type, "Sample text", 3);
    uint32_t at = 0;
    std::vector<uint8_t> data = BuildObjectData(object, &at);
    char text[255] = {};
    int32_t count = 0;
    uint32_t offset = 0;
    ScanObjectLayout(type, data.data(), uint32_t(data.size()), 0, text, count, offset);
    EXPECT_STREQ(text, "Sample text") << name;
    if (type == ScenarioText) {
      EXPECT_EQ(at, 0u) << name;
      EXPECT_EQ(count, 0) << name;
      EXPECT_EQ(data.size(), 8 + 3 * 1 + 1 + std::string("Sample text").size() + 1) << name;
    } else {
      EXPECT_EQ(count, 3) << name;
      EXPECT_EQ(offset, at) << name;
      ExpectDirectory(data, at, object.images, name);
      EXPECT_EQ(object.images[0].flags, 1) << name;
      EXPECT_EQ(object.images[1].flags, 5) << name;
    }
  }
}

TEST(ObjectBuilder, KeepsGivenOffsetsTrailingBytesAndFixedBytes) {
  KitObject object = SampleObject(Walls, "W", 2);
  object.images[1].dataOffset = 0xABCD;
  object.trailing = {1, 2, 3};
  SetFixedByte(object, 13, 0x5A);
  uint32_t at = 0;
  std::vector<uint8_t> data = BuildObjectData(object, &at);
  EXPECT_EQ(data[13], 0x5A);
  EXPECT_EQ(ReadU32(data, at + 8 + 16), 0xABCDu);
  EXPECT_EQ(std::vector<uint8_t>(data.end() - 3, data.end()), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_THROW(SetFixedByte(object, 14, 1), std::out_of_range);
  object.strings.push_back({});
  EXPECT_THROW(BuildObjectData(object), std::invalid_argument);
}

uint32_t ChecksumOf(uint8_t byte0, const std::string& name8, const std::vector<uint8_t>& data) {
  uint32_t state = ChecksumStep(kChecksumStart, byte0);
  for (char c : name8) state = ChecksumStep(state, uint8_t(c));
  for (uint8_t b : data) state = ChecksumStep(state, b);
  return state;
}

TEST(ObjectBuilder, ForgeChecksumHitsAnyTarget) {
  std::mt19937 random(20240611);
  std::vector<uint32_t> targets = {0, 0xFFFFFFFF, 0x256783DF, 0x80000001};
  for (int i = 0; i < 40; ++i) targets.push_back(uint32_t(random()));
  for (uint32_t target : targets) {
    std::vector<uint8_t> data(random() % 300);
    for (uint8_t& b : data) b = uint8_t(random());
    const std::vector<uint8_t> before = data;
    ForgeChecksum(data, 0x85, "FORGED  ", target);
    ASSERT_EQ(data.size(), before.size() + kForgeBytes) << std::hex << target;
    EXPECT_TRUE(std::equal(before.begin(), before.end(), data.begin())) << std::hex << target;
    EXPECT_EQ(ChecksumOf(0x85, "FORGED  ", data), target) << std::hex << target;
  }
}

}  // namespace
