// The PNG writer for builds without libpng (the Windows cross build): the same file,
// written chunk by chunk with zlib's deflate and CRC-32.
#include "cli/PngFile.h"

#include <zlib.h>

#include <cstdint>
#include <vector>

#include "platform/NewFile.h"

namespace quarvel {

namespace {

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

// One chunk: length, type, data, CRC-32 of type and data.
bool WriteChunk(NewFile& file, const char type[4], const std::vector<uint8_t>& data) {
  if (data.size() > 0x7FFFFFFFu) return false;
  std::vector<uint8_t> chunk;
  chunk.reserve(data.size() + 12);
  PutBigEndian(chunk, uint32_t(data.size()));
  chunk.insert(chunk.end(), type, type + 4);
  chunk.insert(chunk.end(), data.begin(), data.end());
  const uLong crc = crc32(crc32(0L, Z_NULL, 0), chunk.data() + 4, uInt(chunk.size() - 4));
  PutBigEndian(chunk, uint32_t(crc));
  return file.Write(chunk.data(), chunk.size());
}

}  // namespace

bool WritePng(NewFile& file, const CImageDib& dib) {
  if (dib.Width() <= 0 || dib.Height() <= 0) return false;
  const size_t width = size_t(dib.Width()), height = size_t(dib.Height());
  // Each row: filter type 0 (none), then red, green, blue per pixel.
  std::vector<uint8_t> raw;
  raw.reserve(height * (1 + width * 3));
  for (int32_t r = 0; r < dib.Height(); ++r) {
    const int32_t y = dib.Height() - 1 - r;
    raw.push_back(0);
    for (int32_t x = 0; x < dib.Width(); ++x) {
      const uint32_t colour = dib.Pixel(x, y);
      raw.push_back(uint8_t(colour >> 16));
      raw.push_back(uint8_t(colour >> 8));
      raw.push_back(uint8_t(colour));
    }
  }
  if (raw.size() > 0xFFFFFFFFu) return false;
  std::vector<uint8_t> packed(compressBound(uLong(raw.size())));
  uLongf packedSize = uLongf(packed.size());
  if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
    return false;
  packed.resize(packedSize);

  std::vector<uint8_t> header;
  PutBigEndian(header, uint32_t(width));
  PutBigEndian(header, uint32_t(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, no interlace

  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return file.Write(kSignature, sizeof kSignature) && WriteChunk(file, "IHDR", header) &&
         WriteChunk(file, "IDAT", packed) && WriteChunk(file, "IEND", {});
}

}  // namespace quarvel
