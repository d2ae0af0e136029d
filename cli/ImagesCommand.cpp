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
#include "cli/ImageExport.h"
#include "inspect/Sprite.h"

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

  ImageExportOptions exportOptions;
  exportOptions.folder = options.folder;
  exportOptions.stem = std::filesystem::path(file).stem().string();
  exportOptions.overwrite = options.overwrite;
  const int failures =
      ExportImages(buffer, count, exportOptions, [&](int32_t index, const ImageOutcome& outcome) {
        switch (outcome.kind) {
          case ImageOutcome::Written: out << VisibleText(ImageFileName(exportOptions, index)) << '\n'; break;
          case ImageOutcome::Empty: out << shown << " image " << index << ": " << outcome.text << '\n'; break;
          case ImageOutcome::NotShown: err << shown << " image " << index << ": " << outcome.text << '\n'; break;
          case ImageOutcome::NotWritten: err << outcome.text << '\n'; break;
        }
      });
  if (!OutputWritten(out, err, "images", "the list of files")) return 2;
  return failures == 0 ? 0 : 1;
}

}  // namespace quarvel
