#include "cli/ScanFiles.h"

#include <algorithm>
#include <cstdint>

#include "platform/ErrorText.h"
#include "openrct2/ObjectFiles.h"
#include "platform/FolderSearch.h"
#include "platform/FolderWalk.h"
#include "platform/InputFile.h"
#include "platform/PathKind.h"

namespace quarvel {

namespace {

std::string CannotRead(const std::string& path, const std::string& why) { return "cannot read \"" + path + "\": " + why; }

}  // namespace

bool CollectScanFiles(const std::vector<std::string>& paths, std::vector<std::string>& files,
                      std::vector<std::string>& errors, ScanFolders* folders) {
  const bool subfolders = folders != nullptr && folders->subfolders;
  files.clear();
  errors.clear();
  for (const std::string& path : paths) {
    uint32_t error = 0;
    const PathKind kind = QueryPathKind(path.c_str(), error);
    if (kind == PathKind::None) {
      errors.push_back(CannotRead(path, SystemErrorMessage(error)));
      continue;
    }
    if (kind == PathKind::Folder) {
      FolderWalk walk;
      bool found = walk.First(path.c_str(), ObjectFilePatterns(), subfolders);
      if (!found && walk.FailureCode() != 0) {
        errors.push_back("cannot read folder \"" + path + "\": " + SystemErrorMessage(uint32_t(walk.FailureCode())));
        continue;
      }
      if (folders != nullptr && subfolders) {
        // The tree as the walk names its files.
        std::string tree;
        if (ResolvePath((path + kPathSeparator + ".").c_str(), tree, error)) folders->trees.push_back(tree);
      }
      if (!found && folders != nullptr && !subfolders && HasFileInTree(path.c_str(), ObjectFilePatterns(), true))
        folders->onlyBelow.push_back(path);
      for (; found; found = walk.Next()) files.push_back(walk.Path());
      continue;
    }
    std::string full;
    if (!ResolvePath(path.c_str(), full, error)) {
      errors.push_back(CannotRead(path, SystemErrorMessage(error)));
      continue;
    }
    if (full.size() >= kMaxPath) {
      errors.push_back(CannotRead(path, SystemErrorMessage(kErrorPathTooLong)));
      continue;
    }
    // A file named by itself must be one that can be read; its check opens it again.
    InputFile file;
    if (!file.Open(full.c_str())) {
      errors.push_back(CannotRead(path, file.OpenFailureText()));
      continue;
    }
    files.push_back(full);
  }
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());
  return errors.empty();
}

}  // namespace quarvel
