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

bool ResolvePath(const char* path, std::string& out, uint32_t& error) {
  if (path == nullptr || *path == '\0') {
    error = ERROR_PATH_NOT_FOUND;
    return false;
  }
  // The system takes ".." by the text on Windows: the full path is what opening opens.
  std::string full(MAX_PATH, '\0');
  if (!FullPathName(path, full.data(), full.size())) {
    error = ERROR_FILENAME_EXCED_RANGE;
    return false;
  }
  full.resize(std::strlen(full.c_str()));
  out = full;
  return true;
}

FolderSearch::~FolderSearch() { Close(); }

void FolderSearch::Close() {
  if (handle_ != nullptr) FindClose(static_cast<HANDLE>(handle_));
  handle_ = nullptr;
  path_.clear();
  folderLength_ = 0;
  nameAt_ = 0;
}

bool FolderSearch::First(const char* pattern) {
  Close();
  failure_ = 0;
  std::string full;
  uint32_t error = 0;
  if (!ResolvePath(pattern, full, error)) {
    failure_ = int(error);
    return false;
  }
  const size_t cut = full.find_last_of('\\');
  if (cut == std::string::npos || cut + 1 == full.size()) {
    failure_ = int(ERROR_PATH_NOT_FOUND);
    return false;
  }
  namePattern_ = full.substr(cut + 1);
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileExA(full.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // No match in a folder that was read is not a failure.
    failure_ = (error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES) ? 0 : int(error);
    return false;
  }
  handle_ = search;
  path_ = full.substr(0, cut + 1);  // the folder part with its separator
  folderLength_ = nameAt_ = path_.size();
  // FindFirstFile also matches a file by its short 8.3 name, so "*.DAT" would find
  // "X.DATA": such finds are dropped by this program's own rule.
  if (MatchesNamePattern(namePattern_.c_str(), found.cFileName)) {
    path_ += found.cFileName;
    return true;
  }
  return Advance();
}

bool FolderSearch::Next() {
  if (handle_ == nullptr) return false;
  return Advance();
}

bool FolderSearch::Advance() {
  WIN32_FIND_DATAA found;
  path_.resize(folderLength_);
  while (FindNextFileA(static_cast<HANDLE>(handle_), &found)) {
    if (!MatchesNamePattern(namePattern_.c_str(), found.cFileName)) continue;
    path_ += found.cFileName;
    return true;
  }
  return false;
}

bool HasFirstMatch(const char* pattern) {
  FolderSearch search;
  return search.First(pattern);
}

}  // namespace quarvel
