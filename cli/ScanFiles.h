#pragma once
// Which files quarvel-cli scan checks.
#include <string>
#include <vector>

namespace quarvel {

// How folders are walked, and what the walk found besides the files.
struct ScanFolders {
  bool subfolders = false;  // each folder with the folders below it, at any depth
  // The folders walked with their subfolders, as their files' paths begin with them.
  std::vector<std::string> trees;
  // The folder PATHs (as given) without object files of their own whose subfolders hold
  // some, when walked without them.
  std::vector<std::string> onlyBelow;
};

// The full paths of the files the PATHs name: a folder stands for its object files (the
// names OpenRCT2 takes as objects, kObjectFilePatterns; FolderWalk, with the folders below
// it when `folders` says subfolders, whatever the length of their paths), anything else
// for itself, its folder resolved through the system (ResolvePath). Sorted by byte order,
// each path once. False when a PATH cannot be read: missing, an unreadable folder, a file
// that cannot be opened for reading (not a regular file, not readable, locked by another
// program), or a file whose path does not fit a path buffer; `errors` then holds one line
// for each.
bool CollectScanFiles(const std::vector<std::string>& paths, std::vector<std::string>& files,
                      std::vector<std::string>& errors, ScanFolders* folders = nullptr);

}  // namespace quarvel
