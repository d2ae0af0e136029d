// quarvel-cli images FILE --out DIR
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "cli/InspectCommands.h"
#include "cli/InspectTarget.h"
#include "inspect/ImageDib.h"
#include "inspect/Sprite.h"

namespace {

// Writes the bitmap as an 8-bit RGB PNG, top row first. False on any failure; a file
// left half-written is removed.
bool WritePng(const std::filesystem::path& path, const CImageDib& dib) {
  FILE* file = std::fopen(path.string().c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  std::vector<uint8_t> row(size_t(dib.Width()) * 3);
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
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
  if (std::fclose(file) != 0) ok = false;
  if (!ok) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
  return ok;
}

void PrintProblem(std::ostream& err, const std::string& where, const ImageProblem& problem) {
  err << where << ": " << problem.Message() << " (error " << problem.code << ")\n";
}

}  // namespace

int RunImagesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::optional<std::string> file, folder;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--out" && i + 1 < args.size()) {
      folder = args[++i];
    } else if (!file && !args[i].empty() && args[i][0] != '-') {
      file = args[i];
    } else {
      file.reset();
      break;
    }
  }
  if (!file || !folder) {
    err << "usage: quarvel-cli images FILE --out DIR\n";
    return 2;
  }

  ObjectEntry entry{};
  if (!CheckInspectTarget(*file, VerifyOptions{}, entry, err)) return 1;
  if (entry.imageCount < 1) {
    err << *file << ": This object does not have any images associated with it.\n";
    return 1;
  }
  std::error_code made;
  std::filesystem::create_directories(*folder, made);
  if (made) {
    err << *folder << ": " << made.message() << '\n';
    return 1;
  }

  ImageBuffer buffer;
  std::optional<ImageProblem> problem;
  const int count = LoadImageData(entry, buffer, problem);
  if (count <= 0) {
    if (problem) PrintProblem(err, *file, *problem);
    return 1;
  }

  const std::string stem = std::filesystem::path(*file).stem().string();
  int failures = 0;
  CImageDib dib;
  for (int32_t index = 0; index < count; ++index) {
    char name[32];
    std::snprintf(name, sizeof name, "_%05d.png", index);
    const std::filesystem::path target = std::filesystem::path(*folder) / (stem + name);
    const std::string where = *file + " image " + std::to_string(index);
    if (!RenderImage(buffer, entry.imageCount, index, dib, problem)) {
      if (problem)
        PrintProblem(err, where, *problem);
      else
        err << where << ": cannot be shown\n";
      ++failures;
      continue;
    }
    if (dib.Width() == 0 || dib.Height() == 0) {
      out << where << ": " << dib.Width() << " x " << dib.Height() << " pixels, nothing to write\n";
      continue;
    }
    if (!WritePng(target, dib)) {
      err << target.string() << ": could not write\n";
      ++failures;
      continue;
    }
    out << target.string() << '\n';
  }
  return failures == 0 ? 0 : 1;
}
