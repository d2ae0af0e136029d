#include "cli/FolderRows.h"

#include "cli/ScanChecks.h"
#include "cli/ScanFiles.h"
#include "platform/ErrorText.h"
#include "platform/PathKind.h"

namespace quarvel {

bool ReadFolderRows(const std::string& folder, std::vector<ObjectEntry>& rows, std::string& error, bool subfolders) {
  uint32_t code = 0;
  const PathKind kind = QueryPathKind(folder.c_str(), code);
  if (kind != PathKind::Folder) {
    error = "cannot read folder \"" + folder + "\": " +
            (kind == PathKind::None ? SystemErrorMessage(code) : std::string("not a folder"));
    return false;
  }
  std::vector<std::string> files, errors;
  ScanFolders walk;
  walk.subfolders = subfolders;
  if (!CollectScanFiles({folder}, files, errors, &walk)) {
    error = errors.empty() ? "cannot read folder \"" + folder + "\"" : errors.front();
    return false;
  }
  rows.clear();
  VerifyOptions options;
  options.subfolders = subfolders;
  for (const CheckedFile& file : CheckScanFiles(files, options))
    if (file.Listed()) rows.push_back(file.entry);
  return true;
}

}  // namespace quarvel
