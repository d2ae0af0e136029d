#pragma once
// The folder search: the files of one folder whose names match a pattern, in the order
// the file system returns them (nothing is sorted).
//
// A pattern is a folder text, a separator and a name pattern, for instance
// "/home/me/ObjData/*.DAT". The name pattern knows '*' (any run of characters) and '?'
// (any one character) and ignores the case of ASCII letters, as a Windows user expects:
// "*.DAT" matches "a.dat" and "B.DaT" but not "C.DATA". Hidden files are included and
// folders are not filtered out (a folder named "X.DAT" is a match that later fails to
// open as a file).
//
// The full path of a match is its folder as the system resolves it (ResolvePath), a
// separator, then the file name. A match whose full path does not fit in kMaxPath bytes
// (terminating zero included) is still a match; PathFits() tells.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quarvel {

constexpr size_t kMaxPath = 260;  // bytes of a path buffer, terminating zero included

// Makes `path` absolute without asking the file system: a relative path is taken from
// the current folder, then "." and ".." components and doubled separators are resolved
// as text (symbolic links are not followed). A trailing separator is kept. False when the
// current folder cannot be told or the result does not fit in `size` bytes with its zero.
bool FullPathName(const char* path, char* out, size_t size);

// The absolute path of `path` as the system opens it. On POSIX the folder part is
// resolved through the system (realpath: symbolic links and ".." as the system follows
// them, so "DIR/link/../X" names what opening it opens), and the last part is kept as given
// (a link to a file stays that link; a last part of "." or ".." is resolved too). On
// Windows, where the system itself takes ".." by the text, FullPathName's result. False
// when the folder part cannot be resolved (missing, not readable, or on Windows too
// long); `error` is then the system's error code.
bool ResolvePath(const char* path, std::string& out, uint32_t& error);

// The separator the program puts between a folder and a name: '\\' on Windows, '/' elsewhere.
#ifdef _WIN32
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

// True for the characters that separate the parts of a path here: '/' on POSIX systems,
// '\\' and '/' on Windows.
bool IsPathSeparator(char c);

// The part of `path` after its last separator (all of it when there is none).
inline std::string_view FileNamePart(std::string_view path) {
  for (size_t i = path.size(); i > 0; --i)
    if (IsPathSeparator(path[i - 1])) return path.substr(i);
  return path;
}

// True when the file name matches the name pattern ('*', '?', ASCII case ignored).
bool MatchesNamePattern(const char* pattern, const char* name);

class FolderSearch {
public:
  FolderSearch() = default;
  ~FolderSearch();
  FolderSearch(const FolderSearch&) = delete;
  FolderSearch& operator=(const FolderSearch&) = delete;

  // Starts a search (closing any earlier one). True when there is a first match; Path()
  // and Name() then describe it. False when nothing matches, also when the folder does
  // not exist or cannot be resolved.
  bool First(const char* pattern);
  // Moves to the next match. False when there is none left.
  bool Next();
  void Close();

  // The current match: its full path and its file name. Empty before a match.
  const char* Path() const { return path_.c_str(); }
  const char* Name() const { return path_.c_str() + nameAt_; }
  // Whether the full path fits in a path buffer of kMaxPath bytes with its zero.
  bool PathFits() const { return path_.size() < kMaxPath; }

  // Why the last First found nothing: 0 when the folder was read (it simply holds no
  // match), otherwise the system's error code for the folder (missing, not a folder,
  // not readable, path too long).
  int FailureCode() const { return failure_; }

private:
  bool Advance();

  void* handle_ = nullptr;   // the open folder (DIR* or a find handle)
  std::string path_;         // the folder part, then the current match's name
  size_t folderLength_ = 0;  // bytes of path_ that belong to the folder part
  size_t nameAt_ = 0;        // where the current name starts in path_
  std::string namePattern_;
  int failure_ = 0;
};

// True when `pattern` has at least one match. The search is closed again.
bool HasFirstMatch(const char* pattern);

}  // namespace quarvel
