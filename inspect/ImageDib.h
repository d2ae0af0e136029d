#pragma once
// CImageDib: one 24-bit device-independent bitmap, packed in a single block: the 40-byte
// BITMAPINFOHEADER, an empty colour table, then the pixel rows bottom-up (the last row in
// memory is the image's top row). Colours are 0x00RRGGBB, stored blue, green, red.
#include <cstdint>
#include <span>
#include <vector>

namespace quarvel {

constexpr uint32_t kDibHeaderSize = 40;
constexpr uint32_t kDibBytesPerPixel = 3;
constexpr uint32_t kDibColourTableEntries = 0;
constexpr uint32_t kBackgroundColour = 0xFF00FF;  // magenta: transparent and uncovered pixels

// The largest pixel block Create accepts (64 MiB). Object images are a few hundred
// pixels wide; a damaged entry claiming 32767 x 32767 pixels is refused like an
// allocation that fails instead of taking gigabytes.
constexpr uint64_t kMaxDibPixelBytes = 64ull << 20;

// BITMAPINFOHEADER as a value; Create fills it and writes the same 40 bytes into the block.
struct DibHeader {
  uint32_t biSize = 0;
  int32_t biWidth = 0;
  int32_t biHeight = 0;
  uint16_t biPlanes = 0;
  uint16_t biBitCount = 0;
  uint32_t biCompression = 0;  // BI_RGB
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0;
  uint32_t biClrImportant = 0;
};

// Bytes per row: 3 x width rounded up to a multiple of 4.
constexpr uint32_t DibStride(int32_t width) { return ((uint32_t(width) * 24 + 31) / 32) * 4; }

class CImageDib {
public:
  // Frees the previous bitmap, then makes a width x height one (both 0 or more; 0 gives an
  // empty bitmap). The pixels start out zero (black). False, leaving no bitmap, for a
  // negative size, a block above kMaxDibPixelBytes or a failed allocation.
  bool Create(int32_t width, int32_t height);
  void Destroy();
  bool HasBitmap() const { return !block_.empty(); }

  // Every pixel of every row.
  void Fill(uint32_t colour);
  // x from the left, y in memory order (0 is the image's bottom row). Outside: ignored.
  void SetPixel(int32_t x, int32_t y, uint32_t colour);
  // The colour at x, y (memory order); 0 outside the bitmap.
  uint32_t Pixel(int32_t x, int32_t y) const;

  int32_t Width() const { return header_.biWidth; }
  int32_t Height() const { return header_.biHeight; }
  uint32_t Stride() const { return stride_; }
  const DibHeader& Header() const { return header_; }

  // The whole packed bitmap: header, colour table, rows (40 + biSizeImage bytes); empty
  // without a bitmap. This is what goes on the clipboard as CF_DIB.
  std::span<const uint8_t> Packed() const { return block_; }
  // The pixel rows only, bottom row first.
  std::span<const uint8_t> Rows() const;

private:
  std::vector<uint8_t> block_;
  DibHeader header_;
  uint32_t stride_ = 0;
};

}  // namespace quarvel
