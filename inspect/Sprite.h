#pragma once
// An object's images: loading its image directory from the file, the fixed viewer
// palette and the two image data formats, decoded into a CImageDib.
//
// Image directory (at the start of an ImageBuffer after LoadImageData):
//   0  uint32 image count N
//   4  uint32 image data size
//   8  N x 16-byte ImageEntry: uint32 data offset (from the start of the image data),
//      int16 width, int16 height, 4 bytes, uint16 flags (low 4 bits ImageFormat), 2 bytes
//   8 + 16 N  the image data
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "inspect/ImageDib.h"

namespace quarvel {

struct ObjectEntry;

// The 256 colours (0x00RRGGBB) that image bytes index.
extern const uint32_t ViewerPalette[256];

enum ImageFormat : uint32_t { Bitmap = 1, RunLength = 5 };

// The low 4 bits of an entry's flags.
constexpr uint32_t ImageFormatOf(uint16_t flags) { return flags & 0x0F; }

// The directory's two counts and one entry: the least a directory with images holds.
constexpr uint32_t kMinImageDirectorySize = 24;

// Error codes carried by an ImageProblem besides the system's own.
constexpr uint32_t kErrorNotEnoughMemory = 8;
constexpr uint32_t kErrorInvalidData = 13;
constexpr uint32_t kErrorInvalidParameter = 87;

// A failure to show to the user: a message box with `caption` and the error icon.
struct ImageProblem {
  std::string text;
  uint32_t code = 0;
  std::string caption = "Quarvel";

  // The text the box shows: `text`, or "Could not display image: error 0x%08lX." with the
  // code when there is no text.
  std::string Message() const;
};

// The viewer's image data: the decoded data from the first byte of the image directory on.
class ImageBuffer {
public:
  // Frees the memory (size and capacity 0).
  void Free() { std::vector<uint8_t>().swap(bytes_); }
  bool Empty() const { return bytes_.empty(); }
  size_t Size() const { return bytes_.size(); }
  std::span<const uint8_t> Bytes() const { return bytes_; }
  std::vector<uint8_t>& Storage() { return bytes_; }

private:
  std::vector<uint8_t> bytes_;
};

// Re-reads the entry's file (opened for reading, shared with other readers), decodes its
// data chunk and keeps the bytes from entry.imageDirectoryOffset on in `buffer`, never
// more than kDecodeLimit bytes (what any compressed chunk decodes to at most). Returns
// entry.imageCount on success; 0 with no problem for an object without images (offset 0
// or count below 1); 0 with `problem` set, and the buffer empty, on any failure:
//   "Could not read in existing .DAT file."       the file cannot be opened (the system's
//                                                 error code), or it is empty (13)
//   "Could not allocate memory for image data."   (8) also for an Uncompressed object whose
//                                                 data from the directory on is larger
//                                                 than kDecodeLimit
//   "Could not decompress data."                  (13) also when the file no longer holds
//                                                 its headers or its whole chunk
//   "Could not locate internal image directory."  (13) offset + 24 beyond the data
//
// For an OpenRCT2 object (entry.format ParkObjFormat or JsonFormat) the buffer is built
// from the object's files instead (openrct2/ObjectImageTable.h), within that table's
// bounds (at most 1,048,576 images and 128 MiB of image data), and the count is the
// table's; a failure gives the reason as the problem's text (13): the engine's refusal
// of the object, "Could not read the object file.", or the object being too large.
int LoadImageData(const ObjectEntry& entry, ImageBuffer& buffer, std::optional<ImageProblem>& problem);

// Builds image `index` (from 0) of the loaded buffer into `dib`; `imageCount` is the
// entry's. True on success. False with no problem when index is outside 0..imageCount-1,
// the buffer holds fewer than 24 bytes, or the bitmap cannot be made. False with
// `problem` set:
//   "Could not locate internal image data."  (13) the directory runs past the buffer;
//                                             `dib` keeps the previous image
//   "Could not find requested image."        (87) index not below the directory's count;
//                                             `dib` keeps the previous image
//   "Unrecognized image data format."        (13) `dib` is the new, blank image
// An entry's negative width or height counts as 0 (an empty bitmap). Image data that
// reaches past the end of the buffer is drawn as far as it goes; the rest of the image
// keeps the magenta background.
bool RenderImage(const ImageBuffer& buffer, int32_t imageCount, int32_t index, CImageDib& dib,
                 std::optional<ImageProblem>& problem);

// The width and height image `index` of the loaded buffer claims in its directory entry
// (negative ones as 0). False when the buffer holds no such entry.
bool ImageEntrySize(const ImageBuffer& buffer, int32_t index, int32_t& width, int32_t& height);

// The decoders, over the image's data from its first byte to the end of what is
// available. They draw into a bitmap already made and filled; they read nothing outside
// `data` and write nothing outside the bitmap.
// Bitmap: width x height bytes, top row first; byte 0 keeps the background.
void DecodeBitmapImage(std::span<const uint8_t> data, CImageDib& dib);
// RunLength: one uint16 row offset per row, then runs (count byte: bit 7 last run, bits
// 0-6 length L; start column; L palette indices, index 0 drawn black). A row stops after
// kMaxRunsPerRow runs without an end mark.
constexpr int kMaxRunsPerRow = 256;
void DecodeRunLengthImage(std::span<const uint8_t> data, CImageDib& dib);

}  // namespace quarvel
