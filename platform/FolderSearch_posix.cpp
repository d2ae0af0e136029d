#include "platform/FolderSearch.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel {

namespace {

constexpr char kSeparator = '/';

}  // namespace

bool IsPathSeparator(char c) { return c == kSeparator; }

bool FullPathName(const char* path, char* out, size_t size) {
  if (path == nullptr || *path == '\0' || out == nullptr || size == 0) return false;
  std::string whole;
  if (path[0] != kSeparator) {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr) return false;
    whole = cwd;
    whole += kSeparator;
  }
  whole += path;

  std::vector<std::string_view> parts;
  std::string_view rest = whole;
  while (!rest.empty()) {
    size_t end = rest.find(kSeparator);
    std::string_view part = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }

  std::string result;
  for (std::string_view part : parts) {
    result += kSeparator;
    result += part;
  }
  if (result.empty() || whole.back() == kSeparator) result += kSeparator;
  if (result.size() + 1 > size) return false;
  std::memcpy(out, result.c_str(), result.size() + 1);
  return true;
}

FolderSearch::~FolderSearch() { Close(); }

void FolderSearch::Close() {
  if (handle_ != nullptr) closedir(static_cast<DIR*>(handle_));
  handle_ = nullptr;
  path_[0] = '\0';
  folderLength_ = 0;
  nameAt_ = 0;
}

bool FolderSearch::First(const char* pattern) {
  Close();
  failure_ = 0;
  char full[kMaxPath];
  if (!FullPathName(pattern, full, sizeof full)) {
    failure_ = ENAMETOOLONG;
    return false;
  }
  const char* cut = std::strrchr(full, kSeparator);  // never null: the path is absolute
  std::strcpy(namePattern_, cut + 1);
  folderLength_ = size_t(cut - full);
  std::memcpy(path_, full, folderLength_);
  path_[folderLength_] = '\0';
  if (namePattern_[0] == '\0') {
    failure_ = ENOENT;
    path_[0] = '\0';
    folderLength_ = 0;
    return false;
  }

  DIR* dir = opendir(folderLength_ == 0 ? "/" : path_);
  if (dir == nullptr) {
    failure_ = errno != 0 ? errno : ENOENT;
    path_[0] = '\0';
    folderLength_ = 0;
    return false;
  }
  handle_ = dir;
  if (folderLength_ == 0 || path_[folderLength_ - 1] != kSeparator) {
    path_[folderLength_++] = kSeparator;
    path_[folderLength_] = '\0';
  }
  nameAt_ = folderLength_;
  return Advance();
}

bool FolderSearch::Next() {
  if (handle_ == nullptr) return false;
  return Advance();
}

bool FolderSearch::Advance() {
  DIR* dir = static_cast<DIR*>(handle_);
  while (const dirent* item = readdir(dir)) {
    if (!MatchesNamePattern(namePattern_, item->d_name)) continue;
    size_t length = std::strlen(item->d_name);
    if (folderLength_ + length + 1 > kMaxPath) continue;  // the full path would not fit
    std::memcpy(path_ + folderLength_, item->d_name, length + 1);
    return true;
  }
  path_[folderLength_] = '\0';
  return false;
}

bool HasFirstMatch(const char* pattern) {
  FolderSearch search;
  return search.First(pattern);
}

}  // namespace quarvel
