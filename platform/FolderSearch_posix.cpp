#include "platform/FolderSearch.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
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

namespace {

// The folder as the system resolves it (realpath).
bool ResolveFolder(const std::string& folder, std::string& out, uint32_t& error) {
  char* resolved = ::realpath(folder.c_str(), nullptr);
  if (resolved == nullptr) {
    error = errno != 0 ? uint32_t(errno) : uint32_t(ENOENT);
    return false;
  }
  out = resolved;
  std::free(resolved);
  return true;
}

// `path` cut into its folder part ("." when there is none, "/" for the root) and its last
// part.
void SplitLastPart(std::string_view path, std::string& folder, std::string_view& name) {
  const size_t slash = path.find_last_of(kSeparator);
  folder = slash == std::string_view::npos ? "." : std::string(path.substr(0, slash == 0 ? 1 : slash));
  name = slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool NamesAFolder(std::string_view name) { return name.empty() || name == "." || name == ".."; }

}  // namespace

bool ResolvePath(const char* path, std::string& out, uint32_t& error) {
  if (path == nullptr || *path == '\0') {
    error = ENOENT;
    return false;
  }
  std::string folder;
  std::string_view name;
  SplitLastPart(path, folder, name);
  if (NamesAFolder(name)) return ResolveFolder(path, out, error);
  if (!ResolveFolder(folder, out, error)) return false;
  if (out.back() != kSeparator) out += kSeparator;
  out += name;
  return true;
}

FolderSearch::~FolderSearch() { Close(); }

void FolderSearch::Close() {
  if (handle_ != nullptr) closedir(static_cast<DIR*>(handle_));
  handle_ = nullptr;
  path_.clear();
  folderLength_ = 0;
  nameAt_ = 0;
}

bool FolderSearch::First(const char* pattern) {
  Close();
  failure_ = 0;
  if (pattern == nullptr || *pattern == '\0') {
    failure_ = ENOENT;
    return false;
  }
  std::string folderText, folder;
  std::string_view name;
  SplitLastPart(pattern, folderText, name);
  uint32_t error = 0;
  if (NamesAFolder(name)) {
    failure_ = ENOENT;  // a folder, no name pattern
    return false;
  }
  if (!ResolveFolder(folderText, folder, error)) {
    failure_ = int(error);
    return false;
  }
  namePattern_ = name;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) {
    failure_ = errno != 0 ? errno : ENOENT;
    return false;
  }
  handle_ = dir;
  path_ = folder;
  if (path_.back() != kSeparator) path_ += kSeparator;
  folderLength_ = nameAt_ = path_.size();
  return Advance();
}

bool FolderSearch::Next() {
  if (handle_ == nullptr) return false;
  return Advance();
}

bool FolderSearch::Advance() {
  DIR* dir = static_cast<DIR*>(handle_);
  while (const dirent* item = readdir(dir)) {
    if (!MatchesNamePattern(namePattern_.c_str(), item->d_name)) continue;
    path_.resize(folderLength_);
    path_ += item->d_name;
    return true;
  }
  path_.resize(folderLength_);
  return false;
}

bool HasFirstMatch(const char* pattern) {
  FolderSearch search;
  return search.First(pattern);
}

}  // namespace quarvel
