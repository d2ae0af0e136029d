#pragma once
// The walk of a folder tree: the files of one folder whose names match any of a set of
// name patterns, and with subfolders those of every folder below it, at any depth.
//
// Names match as MatchesNamePattern says ('*', '?', ASCII case ignored). Hidden files and
// hidden folders (names starting with '.', or marked hidden on Windows) are walked like
// any other. Files come in the order the file system returns them, a folder's files and
// its subfolders' files as the listing meets them (depth first); nothing is sorted.
//
// Without subfolders a folder is not entered, and a folder whose name matches is given
// like a file (it then fails to open as one), as the folder search gives it. With
// subfolders every folder is entered and none is given; a symbolic link to a folder is
// followed like a folder (on Windows every folder reparse point: symbolic links and
// junctions), but each folder is entered once only, told by its identity on the system
// (device and inode number; on Windows volume serial number and file index), so a link
// back to a folder above cannot make the walk loop, and a folder that two links reach
// gives its files once. A folder reparse point whose identity cannot be told is not
// entered.
//
// Paths are made as the folder search makes them: the walked folder as the system
// resolves it (ResolvePath), then the names below it joined by kPathSeparator.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace quarvel {

class FolderWalk {
public:
  FolderWalk();
  ~FolderWalk();
  FolderWalk(const FolderWalk&) = delete;
  FolderWalk& operator=(const FolderWalk&) = delete;

  // Starts a walk of `folder` (closing any earlier one) for the files whose names match
  // one of `patterns`; `subfolders` walks the folders below too. True when there is a
  // first file; Path() and the others then describe it. False when there is none, also
  // when the folder cannot be read (FailureCode() then tells why).
  bool First(const char* folder, std::span<const char* const> patterns, bool subfolders);
  // Moves to the next file. False when there is none left.
  bool Next();
  void Close();

  // The current file: its full path, its name, and its path below the walked folder
  // ("X.DAT" in the folder itself, "sub/X.DAT" in a subfolder). Empty before a file.
  const char* Path() const { return path_.c_str(); }
  const char* Name() const { return path_.c_str() + nameAt_; }
  const char* RelativePath() const { return path_.c_str() + rootLength_; }
  // Whether the full path fits in a path buffer of kMaxPath bytes with its zero.
  bool PathFits() const;

  // Why the last First found nothing: 0 when the folder was read (it simply holds no
  // matching file), otherwise the system's error code for the walked folder (missing,
  // not a folder, not readable, path too long). Subfolders that cannot be read are
  // passed over.
  int FailureCode() const { return failure_; }

private:
  struct Level;  // one open folder listing
  // Closes the last walk and takes the new one's patterns and folder (resolved, with its
  // separator, into path_). False, with the system's error (or 0), when the folder
  // cannot be resolved.
  bool Begin(const char* folder, std::span<const char* const> patterns, bool subfolders, uint32_t& error);
  bool Advance();
  bool Matches(const char* name) const;
  // Opens the folder whose path is path_ (with its separator) as the deepest level.
  bool Enter();

  std::vector<std::unique_ptr<Level>> levels_;
  std::vector<std::string> patterns_;
  std::set<std::string> entered_;  // identities of the folders entered, as bytes
  std::string path_;       // the current folder's path and separator, then the current name
  size_t rootLength_ = 0;  // bytes of path_ that name the walked folder and its separator
  size_t nameAt_ = 0;
  bool subfolders_ = false;
  int failure_ = 0;
};

// True when a walk of `folder` with these patterns and `subfolders` finds at least one file.
bool HasFileInTree(const char* folder, std::span<const char* const> patterns, bool subfolders);

}  // namespace quarvel
