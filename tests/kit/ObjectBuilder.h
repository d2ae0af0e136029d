#pragma once
// Test kit: the decoded data of objects of every type (fixed part, string tables, the
// 16-byte block, the type-specific part, the image directory with its images).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
std::vector<uint8_t> EncodeBitmapImage(const std::vector<uint8_t>& pixels);
std::vector<uint8_t> EncodeRunLengthImage(const std::vector<uint8_t>& pixels, int width, int height);
KitImage BitmapImage(int width, int height, const std::vector<uint8_t>& pixels);
KitImage RunLengthImage(int width, int height, const std::vector<uint8_t>& pixels);

struct KitObject {
  uint32_t type = 1;
  std::vector<uint8_t> fixedPart;         // resized to the type's fixed size (zero-filled)
  std::vector<KitStringTable> strings;    // one or three tables as the type has; missing ones are empty
  std::vector<uint8_t> typeSpecific;      // raw bytes of the type-specific part; a valid
                                          // empty part of the type when left empty
  std::vector<KitImage> images;           // the image directory (none for Scenario Text)
  std::vector<uint8_t> trailing;          // bytes after the image data
};

// The decoded data of the object. Also reports where the image directory starts.
std::vector<uint8_t> BuildObjectData(const KitObject& object, uint32_t* directoryOffset = nullptr);

// A small valid object of the type with one string in language 0 and `imageCount` images.
KitObject SampleObject(uint32_t type, const std::string& text, int imageCount);
