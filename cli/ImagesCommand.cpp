// quarvel-cli images FILE --out DIR

#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "cli/InspectCommands.h"
#include "cli/InspectTarget.h"
#include "cli/PngFile.h"
#include "inspect/ImageDib.h"
#include "inspect/Sprite.h"

namespace quarvel {

namespace {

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

}  // namespace quarvel
