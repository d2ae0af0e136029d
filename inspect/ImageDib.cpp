#include "inspect/ImageDib.h"

#include <cstring>
#include <new>

namespace quarvel {

namespace {

void PutU16(uint8_t* at, uint16_t v) {
  at[0] = uint8_t(v);
  at[1] = uint8_t(v >> 8);
}

void PutU32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = uint8_t(v >> (8 * i));
}

void WriteHeader(const DibHeader& h, uint8_t* out) {
  PutU32(out + 0, h.biSize);
  PutU32(out + 4, uint32_t(h.biWidth));
  PutU32(out + 8, uint32_t(h.biHeight));
  PutU16(out + 12, h.biPlanes);
  PutU16(out + 14, h.biBitCount);
  PutU32(out + 16, h.biCompression);
  PutU32(out + 20, h.biSizeImage);
  PutU32(out + 24, uint32_t(h.biXPelsPerMeter));
  PutU32(out + 28, uint32_t(h.biYPelsPerMeter));
  PutU32(out + 32, h.biClrUsed);
  PutU32(out + 36, h.biClrImportant);
}

}  // namespace

bool CImageDib::Create(int32_t width, int32_t height) {
  Destroy();
  if (width < 0 || height < 0) return false;
  const uint32_t stride = DibStride(width);
  const uint64_t pixelBytes = uint64_t(stride) * uint64_t(height);
  if (pixelBytes > kMaxDibPixelBytes) return false;
  try {
    block_.assign(kDibHeaderSize + 4 * kDibColourTableEntries + size_t(pixelBytes), 0);
  } catch (const std::bad_alloc&) {
    Destroy();
    return false;
  }
  header_ = DibHeader{};
  header_.biSize = kDibHeaderSize;
  header_.biWidth = width;
  header_.biHeight = height;
  header_.biPlanes = 1;
  header_.biBitCount = 24;
  header_.biCompression = 0;
  header_.biSizeImage = uint32_t(pixelBytes);
  stride_ = stride;
  WriteHeader(header_, block_.data());
  return true;
}

void CImageDib::Destroy() {
  std::vector<uint8_t>().swap(block_);
  header_ = DibHeader{};
  stride_ = 0;
}

std::span<const uint8_t> CImageDib::Rows() const {
  if (block_.empty()) return {};
  return std::span<const uint8_t>(block_).subspan(kDibHeaderSize + 4 * kDibColourTableEntries);
}

void CImageDib::Fill(uint32_t colour) {
  if (block_.empty() || header_.biWidth == 0 || header_.biHeight == 0) return;
  uint8_t* rows = block_.data() + kDibHeaderSize + 4 * kDibColourTableEntries;
  const uint8_t b = uint8_t(colour), g = uint8_t(colour >> 8), r = uint8_t(colour >> 16);
  // Build the first row, then copy it into every other row.
  for (int32_t x = 0; x < header_.biWidth; ++x) {
    rows[3 * x] = b;
    rows[3 * x + 1] = g;
    rows[3 * x + 2] = r;
  }
  for (int32_t y = 1; y < header_.biHeight; ++y) std::memcpy(rows + size_t(y) * stride_, rows, stride_);
}

void CImageDib::SetPixel(int32_t x, int32_t y, uint32_t colour) {
  if (x < 0 || y < 0 || x >= header_.biWidth || y >= header_.biHeight || block_.empty()) return;
  uint8_t* p = block_.data() + kDibHeaderSize + 4 * kDibColourTableEntries + size_t(y) * stride_ + 3 * size_t(x);
  p[0] = uint8_t(colour);
  p[1] = uint8_t(colour >> 8);
  p[2] = uint8_t(colour >> 16);
}

uint32_t CImageDib::Pixel(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= header_.biWidth || y >= header_.biHeight || block_.empty()) return 0;
  const uint8_t* p = block_.data() + kDibHeaderSize + 4 * kDibColourTableEntries + size_t(y) * stride_ + 3 * size_t(x);
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
}

}  // namespace quarvel
