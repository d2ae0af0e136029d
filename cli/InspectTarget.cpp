#include "cli/InspectTarget.h"

#include <filesystem>
#include <vector>

#include "cli/ScanCommand.h"

namespace quarvel {

bool CheckInspectTarget(const std::string& path, const VerifyOptions& options, ObjectEntry& entry, std::ostream& err) {
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) {
    err << path << ": a folder, not an object file\n";
    return false;
  }
  std::vector<std::string> files, errors;
  if (!CollectScanFiles({path}, files, errors) || files.size() != 1) {
    for (const std::string& line : errors) err << line << '\n';
    if (errors.empty()) err << path << ": cannot be read\n";
    return false;
  }
  ScanFile checked;
  CheckScanFile(files.front(), options, checked);
  if (!checked.listed) {
    err << files.front() << ": " << checked.refusal << '\n';
    return false;
  }
  entry = checked.entry;
  return true;
}

}  // namespace quarvel
