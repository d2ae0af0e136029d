#include "inspect/Sprite.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "objfile/ObjectLayout.h"
#include "objfile/ObjectFile.h"

namespace quarvel {

const uint32_t ViewerPalette[256] = {
    0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000,  // 0-7
    0x000000, 0x000000, 0x172323, 0x233333, 0x2F4343, 0x3F5353, 0x4B6363, 0x5B7373,  // 8-15
    0x6F8383, 0x839797, 0x9FAFAF, 0xB7C3C3, 0xD3DBDB, 0xEFF3F3, 0x332F00, 0x3F3B00,  // 16-23
    0x4F4B0B, 0x5B5B13, 0x6B6B1F, 0x777B2F, 0x878B3B, 0x979B4F, 0xA7AF5F, 0xBBBF73,  // 24-31
    0xCBCF8B, 0xDFE3A3, 0x432B07, 0x573B0B, 0x6F4B17, 0x7F571F, 0x8F6327, 0x9F7333,  // 32-39
    0xB38343, 0xBF9757, 0xCBAF6F, 0xDBC787, 0xE7DBA3, 0xF7EFC3, 0x471B00, 0x5F2B00,  // 40-47
    0x773F00, 0x8F5307, 0xA76F07, 0xBF8B0F, 0xD7A713, 0xF3CB1B, 0xFFE72F, 0xFFF35F,  // 48-55
    0xFFFB8F, 0xFFFFC3, 0x230000, 0x4F0000, 0x5F0707, 0x6F0F0F, 0x7F1B1B, 0x8F2727,  // 56-63
    0xA33B3B, 0xB34F4F, 0xC76767, 0xD77F7F, 0xEB9F9F, 0xFFBFBF, 0x1B3313, 0x233F17,  // 64-71
    0x2F4F1F, 0x3B5F27, 0x476F2B, 0x577F33, 0x638F3B, 0x739B43, 0x83AB4B, 0x93BB53,  // 72-79
    0xA3CB5F, 0xB7DB67, 0x1F371B, 0x2F4723, 0x3B532B, 0x4B6337, 0x5B6F43, 0x6F874F,  // 80-87
    0x879F5F, 0x9FB76F, 0xB7CF7F, 0xC3DB93, 0xCFE7A7, 0xDFF7BF, 0x0F3F00, 0x135300,  // 88-95
    0x176700, 0x1F7B00, 0x278F07, 0x379F17, 0x47AF27, 0x5BBF3F, 0x6FCF57, 0x8BDF73,  // 96-103
    0xA3EF8F, 0xC3FFB3, 0x4F2B13, 0x63371B, 0x77472B, 0x8B573B, 0xA76343, 0xBB7353,  // 104-111
    0xCF8363, 0xD79773, 0xE3AB83, 0xEFBF97, 0xF7CFAB, 0xFFE3C3, 0x0F1337, 0x272B57,  // 112-119
    0x333767, 0x3F4377, 0x53538B, 0x63639B, 0x7777AF, 0x8B8BBF, 0x9F9FCF, 0xB7B7DF,  // 120-127
    0xD3D3EF, 0xEFEFFF, 0x001B6F, 0x002797, 0x0733A7, 0x0F43BB, 0x1B53CB, 0x2B67DF,  // 128-135
    0x4387E3, 0x5BA3E7, 0x77BBEF, 0x8FD3F3, 0xAFE7FB, 0xD7F7FF, 0x0B2B0F, 0x0F3717,  // 136-143
    0x17471F, 0x23532B, 0x2F633B, 0x3B734B, 0x4F875F, 0x639B77, 0x7BAF8B, 0x93C7A7,  // 144-151
    0xAFDBC3, 0xCFF3DF, 0x3F005F, 0x4B0773, 0x530F7F, 0x5F1F8F, 0x6B2B9B, 0x7B3FAB,  // 152-159
    0x8753BB, 0x9B67C7, 0xAB7FD7, 0xBF9BE7, 0xD7C3F3, 0xF3EBFF, 0x3F0000, 0x570000,  // 160-167
    0x730000, 0x8F0000, 0xAB0000, 0xC70000, 0xE30700, 0xFF0700, 0xFF4F43, 0xFF7B73,  // 168-175
    0xFFABA3, 0xFFDBD7, 0x4F2700, 0x6F3300, 0x933F00, 0xB74700, 0xDB4F00, 0xFF5300,  // 176-183
    0xFF6F17, 0xFF8B33, 0xFFA34F, 0xFFB76B, 0xFFCB87, 0xFFDBA3, 0x00332F, 0x003F37,  // 184-191
    0x004B43, 0x00574F, 0x076B63, 0x177F77, 0x2B938F, 0x47A7A3, 0x63BBBB, 0x83CFCF,  // 192-199
    0xABE7E7, 0xCFFFFF, 0x3F001B, 0x670033, 0x7B0B3F, 0x8F174F, 0xA31F5F, 0xB7276F,  // 200-207
    0xDB3B8F, 0xEF5BAB, 0xF377BB, 0xF797CB, 0xFBB7DF, 0xFFD7EF, 0x271300, 0x371F07,  // 208-215
    0x472F0F, 0x5B3F1F, 0x6B5333, 0x7B674B, 0x8F7F6B, 0xA3937F, 0xBBAB93, 0xCFC3AB,  // 216-223
    0xE7DBC3, 0xFFF3DF, 0x374B4B, 0xFFB700, 0xFFDB00, 0xFFFF00, 0x278F87, 0x076B63,  // 224-231
    0x076B63, 0x076B63, 0x1B837B, 0x9BE3E3, 0x379B97, 0x379B97, 0x379B97, 0x73CBCB,  // 232-239
    0x435B5B, 0x536B6B, 0x637B7B, 0x084308, 0x105510, 0x186718, 0x207920, 0x288B28,  // 240-247
    0x309D30, 0x38AF38, 0x40C140, 0x48D348, 0x50DB50, 0x58ED58, 0x5CFF5C, 0xFFFFFF,  // 248-255
};

namespace {

ImageProblem Problem(const char* text, uint32_t code) {
  ImageProblem p;
  p.text = text;
  p.code = code;
  return p;
}

}  // namespace

std::string ImageProblem::Message() const {
  if (!text.empty()) return text;
  char out[64];
  std::snprintf(out, sizeof out, "Could not display image: error 0x%08lX.", static_cast<unsigned long>(code));
  return out;
}

bool RenderImage(const ImageBuffer& buffer, int32_t imageCount, int32_t index, CImageDib& dib,
                 std::optional<ImageProblem>& problem) {
  problem.reset();
  if (index < 0 || index >= imageCount || buffer.Size() < kMinImageDirectorySize) return false;
  const std::span<const uint8_t> bytes = buffer.Bytes();

  const uint32_t count = ReadU32(bytes, 0);
  const uint64_t imageData = kImageDirectoryHeaderSize + uint64_t(kImageEntrySize) * count;
  if (imageData + ReadU32(bytes, 4) > bytes.size()) {
    problem = Problem("Could not locate internal image data.", kErrorInvalidData);
    return false;
  }
  if (uint32_t(index) >= count) {
    problem = Problem("Could not find requested image.", kErrorInvalidParameter);
    return false;
  }

  const size_t at = kImageDirectoryHeaderSize + size_t(kImageEntrySize) * size_t(index);
  const uint32_t dataOffset = ReadU32(bytes, at);
  const uint16_t flags = ReadU16(bytes, at + 12);
  int32_t width = 0, height = 0;
  ImageEntrySize(buffer, index, width, height);

  if (!dib.Create(width, height)) return false;
  dib.Fill(kBackgroundColour);

  const uint64_t start = imageData + dataOffset;
  const std::span<const uint8_t> pixels =
      start < bytes.size() ? bytes.subspan(size_t(start)) : std::span<const uint8_t>();
  switch (ImageFormatOf(flags)) {
    case Bitmap: DecodeBitmapImage(pixels, dib); break;
    case RunLength: DecodeRunLengthImage(pixels, dib); break;
    default:
      problem = Problem("Unrecognized image data format.", kErrorInvalidData);
      return false;
  }
  return true;
}

bool ImageEntrySize(const ImageBuffer& buffer, int32_t index, int32_t& width, int32_t& height) {
  width = height = 0;
  const uint64_t at = kImageDirectoryHeaderSize + uint64_t(kImageEntrySize) * uint64_t(index);
  if (index < 0 || at + kImageEntrySize > buffer.Size()) return false;
  const std::span<const uint8_t> bytes = buffer.Bytes();
  width = std::max<int32_t>(0, int16_t(ReadU16(bytes, size_t(at) + 4)));
  height = std::max<int32_t>(0, int16_t(ReadU16(bytes, size_t(at) + 6)));
  return true;
}

void DecodeBitmapImage(std::span<const uint8_t> data, CImageDib& dib) {
  const int32_t width = dib.Width(), height = dib.Height();
  size_t next = 0;
  for (int32_t r = 0; r < height; ++r) {
    for (int32_t x = 0; x < width; ++x, ++next) {
      if (next >= data.size()) return;
      if (const uint8_t v = data[next]) dib.SetPixel(x, height - 1 - r, ViewerPalette[v]);
    }
  }
}

void DecodeRunLengthImage(std::span<const uint8_t> data, CImageDib& dib) {
  const int32_t width = dib.Width(), height = dib.Height();
  for (int32_t r = 0; r < height; ++r) {
    const size_t slot = 2 * size_t(r);
    if (slot + 2 > data.size()) return;  // the offset table itself runs out
    const int32_t y = height - 1 - r;
    size_t pos = ReadU16(data, slot);
    for (int run = 0; run < kMaxRunsPerRow && pos + 2 <= data.size(); ++run) {
      const uint8_t countByte = data[pos];
      const int32_t length = countByte & 0x7F;
      const int32_t column = data[pos + 1];
      const size_t first = pos + 2;
      // Only the pixels both present in the data and inside the bitmap are visited.
      const int32_t available = int32_t(std::min<size_t>(size_t(length), data.size() - first));
      const int32_t last = std::min(available, width - column);
      for (int32_t i = 0; i < last; ++i) dib.SetPixel(column + i, y, ViewerPalette[data[first + i]]);
      if (countByte & 0x80) break;
      pos = first + size_t(length);
    }
  }
}

}  // namespace quarvel
