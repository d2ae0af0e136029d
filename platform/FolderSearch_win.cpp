#include "platform/FolderSearch.h"

#include <windows.h>

#include <cstring>

namespace quarvel {

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

bool FullPathName(const char* path, char* out, size_t size) {
  if (path == nullptr || *path == '\0' || out == nullptr || size == 0 || size > MAXDWORD) return false;
  // GetFullPathName works on the text alone: it takes a relative path from the current
  // folder (of its drive), resolves "." and "..", turns '/' into '\' and keeps a trailing
  // separator; it does not look at what exists.
  char* filePart = nullptr;
  const DWORD length = GetFullPathNameA(path, DWORD(size), out, &filePart);
  if (length == 0 || length >= size) {
    out[0] = '\0';
    return false;
  }
  return true;
}

FolderSearch::~FolderSearch() { Close(); }

void FolderSearch::Close() {
  if (handle_ != nullptr) FindClose(static_cast<HANDLE>(handle_));
  handle_ = nullptr;
  path_[0] = '\0';
  folderLength_ = 0;
  nameAt_ = 0;
}

namespace {

// Puts `name` after the folder part when the full path fits; false otherwise, and for
// names the pattern does not match by this program's rule. (FindFirstFile also matches
// a file by its short 8.3 name, so "*.DAT" would find "X.DATA": such finds are dropped.)
bool Take(const char* name, const char* namePattern, char* path, size_t folderLength) {
  if (!MatchesNamePattern(namePattern, name)) return false;
  const size_t length = std::strlen(name);
  if (folderLength + length + 1 > kMaxPath) return false;
  std::memcpy(path + folderLength, name, length + 1);
  return true;
}

}  // namespace

bool FolderSearch::First(const char* pattern) {
  Close();
  failure_ = 0;
  char full[kMaxPath];
  if (!FullPathName(pattern, full, sizeof full)) {
    failure_ = int(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  const char* cut = std::strrchr(full, '\\');
  if (cut == nullptr || cut[1] == '\0') {
    failure_ = int(ERROR_PATH_NOT_FOUND);
    return false;
  }
  std::strcpy(namePattern_, cut + 1);
  folderLength_ = size_t(cut - full) + 1;  // the folder part with its separator
  std::memcpy(path_, full, folderLength_);
  path_[folderLength_] = '\0';

  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileExA(full, FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // No match in a folder that was read is not a failure.
    failure_ = (error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES) ? 0 : int(error);
    path_[0] = '\0';
    folderLength_ = 0;
    return false;
  }
  handle_ = search;
  nameAt_ = folderLength_;
  if (Take(found.cFileName, namePattern_, path_, folderLength_)) return true;
  return Advance();
}

bool FolderSearch::Next() {
  if (handle_ == nullptr) return false;
  return Advance();
}

bool FolderSearch::Advance() {
  WIN32_FIND_DATAA found;
  while (FindNextFileA(static_cast<HANDLE>(handle_), &found)) {
    if (Take(found.cFileName, namePattern_, path_, folderLength_)) return true;
  }
  path_[folderLength_] = '\0';
  return false;
}

bool HasFirstMatch(const char* pattern) {
  FolderSearch search;
  return search.First(pattern);
}

}  // namespace quarvel
