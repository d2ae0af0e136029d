#include "cli/InspectTarget.h"

#include <vector>

#include "cli/OutputText.h"
#include "text/ObjectText.h"
#include "cli/ScanChecks.h"
#include "cli/ScanFiles.h"
#include "openrct2/ObjectFiles.h"
#include "openrct2/OpenRct2Object.h"
#include "platform/FolderSearch.h"
#include "platform/PathKind.h"

namespace quarvel {

int CheckInspectTarget(const std::string& path, const VerifyOptions& options, ObjectEntry& entry, std::ostream& err) {
  uint32_t ignored = 0;
  if (QueryPathKind(path.c_str(), ignored) == PathKind::Folder) {
    err << VisibleText(path) << ": a folder, not an object file\n";
    return 2;
  }
  // OpenRCT2's own object files are checked one by one, by their own check.
  if (IsOpenRct2ObjectName(FileNamePart(path))) {
    switch (CheckOpenRct2ObjectPath(path.c_str(), entry, options)) {
      case VerifyOutcome::Listed: return 0;
      case VerifyOutcome::CannotOpen: err << VisibleText(path) << ": " << kCannotOpen << '\n'; return 2;
      case VerifyOutcome::PathTooLong: err << VisibleText(path) << ": " << kPathTooLong << '\n'; return 2;
      case VerifyOutcome::LeftOut: err << VisibleText(path) << ": " << kLeftOutByCustom << '\n'; return 1;
      default: err << VisibleText(path) << ": " << VisibleText(Windows1252ToUtf8(entry.details)) << '\n'; return 1;
    }
  }
  std::vector<std::string> files, errors;
  if (!CollectScanFiles({path}, files, errors) || files.size() != 1) {
    for (const std::string& line : errors) err << VisibleText(line) << '\n';
    if (errors.empty()) err << VisibleText(path) << ": cannot be read\n";
    return 2;
  }
  const std::vector<CheckedFile> checked = CheckScanFiles(files, options, {}, 1);
  if (checked.size() != 1 || !checked.front().Listed()) {
    const std::string reason = checked.empty() ? kCannotOpen : NotListedReason(checked.front());
    err << VisibleText(files.front()) << ": " << VisibleText(Windows1252ToUtf8(reason)) << '\n';
    // Opened a moment ago: a file that cannot be opened now is still one that cannot be read.
    const bool unread = checked.empty() || checked.front().outcome == VerifyOutcome::CannotOpen ||
                        checked.front().outcome == VerifyOutcome::PathTooLong;
    return unread ? 2 : 1;
  }
  entry = checked.front().entry;
  return 0;
}

}  // namespace quarvel
