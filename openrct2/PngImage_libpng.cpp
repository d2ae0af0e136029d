#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstring>
#include <utility>

#include "openrct2/ImportPalette.h"
#include "openrct2/PngImage.h"

namespace quarvel {

namespace {

struct Reader {
  std::span<const uint8_t> bytes;
  size_t position = 0;
  char error[200] = {};
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
  auto* r = static_cast<Reader*>(png_get_io_ptr(png));
  if (count > r->bytes.size() - r->position) png_error(png, "unexpected end of file");
  std::memcpy(out, r->bytes.data() + r->position, count);
  r->position += count;
}

void OnError(png_structp png, png_const_charp message) {
  auto* r = static_cast<Reader*>(png_get_error_ptr(png));
  std::snprintf(r->error, sizeof r->error, "%s", message);
  png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

// The palette's colours sorted, each with its first index, for exact matching.
struct PaletteLookup {
  std::array<std::pair<uint32_t, uint8_t>, 256> sorted;
  PaletteLookup() {
    for (int i = 0; i < 256; ++i) sorted[size_t(i)] = {PngImportPalette[i] & 0xFFFFFF, uint8_t(i)};
    std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.first < b.first; });
  }
  bool Find(uint32_t rgb, uint8_t& index) const {
    auto at = std::lower_bound(sorted.begin(), sorted.end(), rgb, [](auto& a, uint32_t v) { return a.first < v; });
    if (at == sorted.end() || at->first != rgb) return false;
    index = at->second;
    return true;
  }
};

// One decoded row into palette indices: kept as they stand (a full-colour pixel's first
// byte, its red), or each RGBA pixel matched exactly against the palette.
void ConvertRow(const uint8_t* row, size_t channels, bool keep, size_t y, PngPixels& out) {
  static const PaletteLookup lookup;
  uint8_t* indices = out.indices.data() + y * out.width;
  for (size_t x = 0; x < out.width; ++x) {
    const uint8_t* p = row + x * channels;
    if (keep) {
      indices[x] = p[0];
      continue;
    }
    if (p[3] < 128) continue;
    if (!lookup.Find(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2], indices[x])) {
      indices[x] = 0;
      if (out.outside.empty()) out.outside.assign(out.indices.size(), false);
      out.outside[y * out.width + x] = true;
    }
  }
}

// The decoding itself, with only plain locals: libpng leaves it through longjmp.
PngDecode Decode(Reader& reader, bool keep, PngPixels& out, std::vector<uint8_t>& rows) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, OnError, OnWarning);
  if (png == nullptr) return PngDecode::NotPng;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return PngDecode::NotPng;
  }
  png_set_read_fn(png, &reader, ReadBytes);
  png_set_chunk_malloc_max(png, 8u << 20);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  if (uint64_t(width) * height > kMaxPngPixels) {
    png_destroy_read_struct(&png, &info, nullptr);
    return PngDecode::TooLarge;
  }
  const int colourType = png_get_color_type(png, info);
  png_set_strip_16(png);
  png_set_packing(png);
  if (keep) {
    out.fullColourKept = colourType != PNG_COLOR_TYPE_PALETTE && colourType != PNG_COLOR_TYPE_GRAY;
  } else {
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  }
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  const size_t channels = png_get_channels(png, info);
  out.width = width;
  out.height = height;
  out.indices.assign(size_t(width) * height, 0);
  // One row at a time; an interlaced image comes through again on each pass, so it is
  // kept whole.
  rows.resize(passes > 1 ? rowBytes * height : rowBytes);
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < height; ++y) {
      png_bytep row = rows.data() + (passes > 1 ? rowBytes * y : 0);
      png_read_row(png, row, nullptr);
      if (pass + 1 == passes) ConvertRow(row, channels, keep, y, out);
    }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return PngDecode::Decoded;
}

}  // namespace

PngDecode DecodeObjectPng(std::span<const uint8_t> bytes, bool keep, PngPixels& out, std::string& error) {
  out = PngPixels{};
  Reader reader{bytes};
  std::vector<uint8_t> rows;
  const PngDecode result = Decode(reader, keep, out, rows);
  if (result == PngDecode::NotPng) {
    error = reader.error[0] ? reader.error : "not a PNG image";
    out = PngPixels{};
  }
  return result;
}

}  // namespace quarvel
