#include "cli/PngFile.h"

#include <png.h>

#include <vector>

#include "platform/NewFile.h"

namespace quarvel {

namespace {

void WriteData(png_structp png, png_bytep data, png_size_t size) {
  auto* file = static_cast<NewFile*>(png_get_io_ptr(png));
  if (!file->Write(data, size)) png_error(png, "write failed");
}

void FlushNothing(png_structp) {}  // the caller makes the file durable when it finishes it

}  // namespace

bool WritePng(NewFile& file, const CImageDib& dib) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  std::vector<uint8_t> row(size_t(dib.Width()) * 3);
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_set_write_fn(png, &file, &WriteData, &FlushNothing);
    png_set_IHDR(png, info, png_uint_32(dib.Width()), png_uint_32(dib.Height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t r = 0; r < dib.Height(); ++r) {
      const int32_t y = dib.Height() - 1 - r;
      for (int32_t x = 0; x < dib.Width(); ++x) {
        const uint32_t colour = dib.Pixel(x, y);
        row[3 * size_t(x)] = uint8_t(colour >> 16);
        row[3 * size_t(x) + 1] = uint8_t(colour >> 8);
        row[3 * size_t(x) + 2] = uint8_t(colour);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  return ok;
}

}  // namespace quarvel
