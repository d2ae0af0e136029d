#pragma once
// Test kit: the decoded data of objects of every type (fixed part, string tables, the
// 16-byte block, the type-specific part, the image directory with its images).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarvel {

struct KitString {
  uint8_t language;
  std::string text;
};
using KitStringTable = std::vector<KitString>;

struct KitImage {
  int16_t width = 0;
  int16_t height = 0;
  uint16_t flags = 1;          // low 4 bits: 1 Bitmap, 5 RunLength
  std::vector<uint8_t> data;   // the image's pixel data as stored
  std::optional<uint32_t> dataOffset;  // stored offset; the real one when absent
};

// Image pixel data in the two formats. `pixels` is width x height palette indices, row
// after row; in RunLength, index 0 is left out of the runs (transparent).
// EncodeRunLengthImage throws std::invalid_argument for what the format cannot hold
// (a run starting past column 255, row offsets past 65535).
std::vector<uint8_t> EncodeBitmapImage(const std::vector<uint8_t>& pixels);
std::vector<uint8_t> EncodeRunLengthImage(const std::vector<uint8_t>& pixels, int width, int height);
KitImage BitmapImage(int width, int height, const std::vector<uint8_t>& pixels);
KitImage RunLengthImage(int width, int height, const std::vector<uint8_t>& pixels);

// A width x height pattern of non-zero palette indices with a transparent (0) border
// column on the left, varied by `seed`.
std::vector<uint8_t> PatternPixels(int width, int height, uint32_t seed);

struct KitObject {
  uint32_t type = 1;
  std::vector<uint8_t> fixedPart;         // resized to the type's fixed size (zero-filled)
  std::vector<KitStringTable> strings;    // one or three tables as the type has; missing ones are empty
  std::vector<uint8_t> typeSpecific;      // raw bytes of the type-specific part; a valid
                                          // empty part of the type when left empty
  std::vector<KitImage> images;           // the image directory (none for Scenario Text)
  std::vector<uint8_t> trailing;          // bytes after the image data
};

// Sets byte `index` of the fixed part, sizing the part to the type's fixed size first.
void SetFixedByte(KitObject& object, size_t index, uint8_t value);

// Type-specific parts, each valid as it stands.
struct KitRideList {
  std::vector<uint8_t> bytes;
  bool longForm = false;  // 0xFF then a 16-bit length; taken anyway for 255 bytes or more
};
// Count byte C (0xFF stands for 32 records) and the records, then the four lists.
std::vector<uint8_t> RideShopPart(uint8_t countByte, const std::vector<KitRideList>& lists = {});
// The run kept when bit 0x10 of fixed-part byte 6 is set: `run` (no 0xFF in it) then 0xFF.
std::vector<uint8_t> SmallSceneryPart(const std::vector<uint8_t>& run);
// The 1038-byte block (kept when bit 0x04 of fixed-part byte 7 is set), then `tiles`
// 9-byte records and the 0xFFFF end.
std::vector<uint8_t> LargeSceneryPart(bool withBlock, int tiles);
// `records` 16-byte records and the 0xFF end.
std::vector<uint8_t> SceneryGroupPart(int records);

// The image directory: count, data size, the 16-byte entries, the image data.
std::vector<uint8_t> BuildImageDirectory(const std::vector<KitImage>& images);

// The decoded data of the object. Also reports where the image directory starts (0 for
// Scenario Text, which has none). Throws std::invalid_argument for more string tables
// than the type has, or a type above 10.
std::vector<uint8_t> BuildObjectData(const KitObject& object, uint32_t* directoryOffset = nullptr);

// A small valid object of the type with one string in language 0 and `imageCount` images
// (Bitmap and RunLength in turn).
KitObject SampleObject(uint32_t type, const std::string& text, int imageCount);

// Appends kForgeBytes bytes to `data` so that the object checksum over `flagsByte0`, the
// 8-byte `name8` and the data becomes `target`.
constexpr size_t kForgeBytes = 12;
void ForgeChecksum(std::vector<uint8_t>& data, uint8_t flagsByte0, const std::string& name8,
                   uint32_t target);

}  // namespace quarvel
