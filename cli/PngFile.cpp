#include "cli/PngFile.h"

#include <png.h>

#include <new>

namespace quarvel {

namespace {

void AppendData(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  bool grown = true;
  try {
    out->insert(out->end(), data, data + size);
  } catch (const std::bad_alloc&) {
    grown = false;
  }
  if (!grown) png_error(png, "out of memory");  // outside the handler: it does not return
}

void FlushNothing(png_structp) {}

// What libpng says goes nowhere: a failure is told by EncodePng's result.
[[noreturn]] void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) {}

// Called through setjmp: only plain values live here, so longjmp skips no destructor.
bool Encode(png_structp png, png_infop info, const CImageDib& dib, std::vector<uint8_t>& out) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_set_write_fn(png, &out, &AppendData, &FlushNothing);
  png_set_IHDR(png, info, png_uint_32(dib.Width()), png_uint_32(dib.Height()), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // The bitmap's rows as they are: blue, green, red, bottom row last in the file.
  png_set_bgr(png);
  const uint8_t* rows = dib.Rows().data();
  for (int32_t r = 0; r < dib.Height(); ++r)
    png_write_row(png, rows + size_t(dib.Height() - 1 - r) * dib.Stride());
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool EncodePng(const CImageDib& dib, std::vector<uint8_t>& png) {
  png.clear();
  if (dib.Width() <= 0 || dib.Height() <= 0 || !dib.HasBitmap()) return false;
  png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &Fail, &IgnoreWarning);
  png_infop info = writer ? png_create_info_struct(writer) : nullptr;
  const bool ok = writer && info && Encode(writer, info, dib, png);
  png_destroy_write_struct(writer ? &writer : nullptr, info ? &info : nullptr);
  if (!ok) png.clear();
  return ok;
}

}  // namespace quarvel
