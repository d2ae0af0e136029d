#include "cli/ScanChecks.h"

#include "openrct2/ObjectFiles.h"

namespace quarvel {

std::vector<CheckedFile> CheckScanFiles(const std::vector<std::string>& files, const VerifyOptions& options,
                                        const ScanProgress& progress, size_t jobs) {
  std::vector<CheckedFile> results;
  results.reserve(files.size());
  size_t given = 0;
  CheckFilesInOrder(
      jobs == 0 ? DefaultScanJobs() : jobs, options,
      [&](std::string& path) {
        if (given == files.size()) return false;
        path = files[given++];
        return true;
      },
      [&](const CheckedFile& checked) {
        results.push_back(checked);
        if (progress) progress(results.size(), files.size());
        return true;
      },
      CheckOpenRct2ScanFile);
  return results;
}

std::string NotListedReason(const CheckedFile& file) {
  switch (file.outcome) {
    case VerifyOutcome::Listed: return "";
    case VerifyOutcome::Refused: return file.entry.details;
    case VerifyOutcome::LeftOut: return kLeftOutByCustom;
    case VerifyOutcome::CannotOpen: return kCannotOpen;
    case VerifyOutcome::PathTooLong: return kPathTooLong;
    case VerifyOutcome::NotAnObject: return file.entry.details;
  }
  return "";
}

}  // namespace quarvel
