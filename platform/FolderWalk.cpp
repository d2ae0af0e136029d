#include "platform/FolderWalk.h"

#include "platform/FolderSearch.h"

namespace quarvel {

bool FolderWalk::Begin(const char* folder, std::span<const char* const> patterns, bool subfolders,
                       uint32_t& error) {
  Close();
  failure_ = 0;
  patterns_.assign(patterns.begin(), patterns.end());
  subfolders_ = subfolders;
  // The folder itself resolved, as the folder search resolves it ("DIR/." names it).
  std::string resolved;
  if (folder == nullptr || *folder == '\0' ||
      !ResolvePath((std::string(folder) + kPathSeparator + ".").c_str(), resolved, error))
    return false;
  path_ = resolved;
  if (!IsPathSeparator(path_.back())) path_ += kPathSeparator;
  rootLength_ = path_.size();
  return true;
}

bool FolderWalk::PathFits() const { return path_.size() < kMaxPath; }

bool FolderWalk::Matches(const char* name) const {
  for (const std::string& pattern : patterns_)
    if (MatchesNamePattern(pattern.c_str(), name)) return true;
  return false;
}

bool HasFileInTree(const char* folder, std::span<const char* const> patterns, bool subfolders) {
  FolderWalk walk;
  return walk.First(folder, patterns, subfolders);
}

}  // namespace quarvel
