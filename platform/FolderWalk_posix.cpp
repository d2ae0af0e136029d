#include "platform/FolderWalk.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/FolderSearch.h"

namespace quarvel {

struct FolderWalk::Level {
  DIR* dir = nullptr;
  size_t length = 0;  // bytes of the walk's path that name this folder and its separator
  ~Level() {
    if (dir != nullptr) closedir(dir);
  }
};

namespace {

// The folder's identity on the system: its device and inode number.
std::string FolderIdentity(const struct stat& status) {
  std::string identity(sizeof status.st_dev + sizeof status.st_ino, '\0');
  std::memcpy(identity.data(), &status.st_dev, sizeof status.st_dev);
  std::memcpy(identity.data() + sizeof status.st_dev, &status.st_ino, sizeof status.st_ino);
  return identity;
}

}  // namespace

FolderWalk::FolderWalk() = default;
FolderWalk::~FolderWalk() { Close(); }

void FolderWalk::Close() {
  levels_.clear();
  entered_.clear();
  path_.clear();
  rootLength_ = nameAt_ = 0;
}

bool FolderWalk::First(const char* folder, std::span<const char* const> patterns, bool subfolders) {
  uint32_t error = 0;
  if (!Begin(folder, patterns, subfolders, error)) {
    failure_ = error != 0 ? int(error) : ENOENT;
    return false;
  }
  struct stat status;
  if (stat(path_.c_str(), &status) != 0) {
    failure_ = errno != 0 ? errno : ENOENT;
    path_.clear();
    return false;
  }
  entered_.insert(FolderIdentity(status));
  if (!Enter()) {
    failure_ = errno != 0 ? errno : ENOENT;
    path_.clear();
    return false;
  }
  return Advance();
}

bool FolderWalk::Enter() {
  DIR* dir = opendir(path_.c_str());
  if (dir == nullptr) return false;
  auto level = std::make_unique<Level>();
  level->dir = dir;
  level->length = path_.size();
  levels_.push_back(std::move(level));
  return true;
}

bool FolderWalk::Next() { return !levels_.empty() && Advance(); }

bool FolderWalk::Advance() {
  while (!levels_.empty()) {
    Level& level = *levels_.back();
    path_.resize(level.length);
    const dirent* item = readdir(level.dir);
    if (item == nullptr) {
      levels_.pop_back();
      continue;
    }
    const char* name = item->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    path_ += name;
    if (subfolders_) {
      // A link (or a file system that does not say) is asked where it leads.
      bool folder = item->d_type == DT_DIR;
      struct stat status;
      const bool known = item->d_type == DT_DIR || item->d_type == DT_LNK || item->d_type == DT_UNKNOWN
                             ? stat(path_.c_str(), &status) == 0
                             : false;
      if (item->d_type == DT_LNK || item->d_type == DT_UNKNOWN) folder = known && S_ISDIR(status.st_mode);
      if (folder) {
        // Entered once: a link back up, or a second link to it, gives nothing again.
        if (known && entered_.insert(FolderIdentity(status)).second) {
          path_ += '/';
          Enter();  // a subfolder that cannot be read is passed over
        }
        continue;
      }
    }
    if (!Matches(name)) continue;
    nameAt_ = level.length;
    return true;
  }
  path_.clear();
  nameAt_ = rootLength_ = 0;
  return false;
}

}  // namespace quarvel
