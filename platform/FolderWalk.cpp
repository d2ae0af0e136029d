#include "platform/FolderWalk.h"

#include "platform/FolderSearch.h"

namespace quarvel {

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
