// quarvel-cli images FILE --out DIR
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "text/Utility.h"
#include "cli/CommandOptions.h"
#include "cli/CommandOutput.h"
#include "cli/InspectCommands.h"
#include "cli/InspectTarget.h"
#include "cli/OutputText.h"
#include "cli/PngFile.h"
#include "inspect/ImageDib.h"
#include "inspect/Sprite.h"
#include "platform/ErrorText.h"
#include "platform/NewFile.h"

namespace quarvel {

namespace {

struct ImagesOptions {
  std::string folder;
  bool overwrite = false;
  uint64_t maxPixels = kDefaultMaxPixels;
};

std::vector<CommandOption> ImagesOptionTable(ImagesOptions& o) {
  return {
      {"--out", nullptr, "DIR", "the folder for the PNG files (made when missing)",
       [&o](const std::string& value, std::string& error) {
         o.folder = value;
         if (!value.empty()) return true;
         error = "--out needs a folder";
         return false;
       },
       true},
      {"--overwrite", nullptr, nullptr,
       "replace PNG files of the same names (by new files; a link is\nreplaced, never written through)",
       [&o](const std::string&, std::string&) { return o.overwrite = true; }},
      {"--max-pixels", nullptr, "N",
       "write nothing when the images hold more than N pixels in all\n(default 100000000; 0: no limit)",
       [&o](const std::string& value, std::string& error) {
         const bool digits = !value.empty() && value.size() <= 18 &&
                             value.find_first_not_of("0123456789") == std::string::npos;
         if (!digits) {
           error = "--max-pixels needs a whole number, not \"" + value + "\"";
           return false;
         }
         o.maxPixels = std::stoull(value);
         if (o.maxPixels == 0) o.maxPixels = UINT64_MAX;
         return true;
       }},
  };
}

const CommandText kImagesText = {"images", "FILE", "Writes every image of an object file as a PNG file.\n",
                                 kInspectExitStatus};

void PrintProblem(std::ostream& err, const std::string& where, const ImageProblem& problem) {
  err << where << ": " << problem.Message() << " (error " << problem.code << ")\n";
}

// Writes one PNG file at `target`: created new, or with `overwrite` a new file renamed
// over whatever is there. Empty on success, else why not.
std::string WriteImageFile(const std::string& target, const CImageDib& dib, bool overwrite) {
  NewFile file;
  if (overwrite) {
    if (!file.CreateBeside(target.c_str())) return VisibleText(target) + ": " + SystemErrorMessage(file.LastError());
  } else if (!file.Create(target.c_str())) {
    std::string why = SystemErrorMessage(file.LastError());
    if (std::filesystem::exists(std::filesystem::symlink_status(target))) why += " (--overwrite replaces it)";
    return VisibleText(target) + ": " + why;
  }
  if (!WritePng(file, dib)) {
    const uint32_t code = file.LastError();
    return VisibleText(target) + ": " + (code ? SystemErrorMessage(code) : std::string("could not make the PNG data"));
  }
  const bool kept = overwrite ? file.ReplaceInto(target.c_str()) != ReplaceResult::NotReplaced : file.Finish();
  if (!kept) return VisibleText(target) + ": " + SystemErrorMessage(file.LastError());
  return {};
}

}  // namespace

std::string ImagesSynopsis() {
  ImagesOptions unused;
  return CommandSynopsis(kImagesText, ImagesOptionTable(unused));
}

int RunImagesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ImagesOptions options;
  std::vector<std::string> files;
  if (const std::optional<int> status =
          ReadCommandArguments(kImagesText, ImagesOptionTable(options), args, files, out, err))
    return *status;
  const std::string& file = files.front();
  const std::string shown = VisibleText(file);

  ObjectEntry entry{};
  if (const int status = CheckInspectTarget(file, VerifyOptions{}, entry, err)) return status;
  if (entry.imageCount < 1) {
    err << shown << ": This object does not have any images associated with it.\n";
    return 1;
  }

  ImageBuffer buffer;
  std::optional<ImageProblem> problem;
  const int count = LoadImageData(entry, buffer, problem);
  if (count <= 0) {
    if (problem) PrintProblem(err, shown, *problem);
    return 1;
  }

  // Nothing is written when the images would be too much in all.
  uint64_t pixels = 0;
  for (int32_t index = 0; index < count; ++index) {
    int32_t width = 0, height = 0;
    if (ImageEntrySize(buffer, index, width, height)) pixels += uint64_t(width) * uint64_t(height);
  }
  if (pixels > options.maxPixels) {
    err << shown << ": the " << count << " images hold " << FormatUnsigned(pixels) << " pixels in all, more than "
        << FormatUnsigned(options.maxPixels) << "; nothing was written (--max-pixels N raises the limit, "
        << "--max-pixels 0 lifts it)\n";
    return 1;
  }

  std::error_code made;
  std::filesystem::create_directories(options.folder, made);
  if (made) {
    err << VisibleText(options.folder) << ": " << made.message() << '\n';
    return 1;
  }

  const std::string stem = std::filesystem::path(file).stem().string();
  int failures = 0;
  CImageDib dib;
  for (int32_t index = 0; index < count; ++index) {
    char name[32];
    std::snprintf(name, sizeof name, "_%05d.png", index);
    const std::string target = (std::filesystem::path(options.folder) / (stem + name)).string();
    const std::string where = shown + " image " + std::to_string(index);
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
    if (const std::string why = WriteImageFile(target, dib, options.overwrite); !why.empty()) {
      err << why << '\n';
      ++failures;
      continue;
    }
    out << VisibleText(target) << '\n';
  }
  if (!OutputWritten(out, err, "images", "the list of files")) return 2;
  return failures == 0 ? 0 : 1;
}

}  // namespace quarvel
