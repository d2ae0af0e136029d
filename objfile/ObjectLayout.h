#pragma once
// The layout of an object's decoded data: fixed part, string tables, the 16-byte block,
// the type-specific part and the image directory.
#include <cstdint>

namespace quarvel {

class DataPieces;

struct ObjectLayout {
  uint32_t fixedSize;
  uint32_t stringTables;
  bool hasBlock16;
  bool hasImages;
};

// The row of a type (0 to 10); null above 10.
const ObjectLayout* ObjectLayoutOf(uint32_t type);

constexpr int32_t kMaxImageCount = 0x7FFF;  // counts of 1 to 32766 are accepted
constexpr uint32_t kImageEntrySize = 16;
constexpr uint32_t kImageDirectoryHeaderSize = 8;

// Walks the decoded data for the text in `language` and the image directory. Writes
// stringText (only when text was found; at most 254 characters), imageCount and
// imageDirectoryOffset (only when a directory with 1 to 32766 images was found). Never
// reads past `size` bytes; data that ends early leaves the object without images.
// A text that would be cut between a CR and its LF is cut before the pair.
void ScanObjectLayout(uint32_t type, const uint8_t* data, uint32_t size, int32_t language,
                      char (&stringText)[255], int32_t& imageCount, uint32_t& imageDirectoryOffset);
// The same walk over data that comes in pieces (a large object read from its file a
// piece at a time). Data that cannot be read ends the walk as data that ends does.
void ScanObjectLayout(uint32_t type, DataPieces& data, int32_t language, char (&stringText)[255],
                      int32_t& imageCount, uint32_t& imageDirectoryOffset);

}  // namespace quarvel
