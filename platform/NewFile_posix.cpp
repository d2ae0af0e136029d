#include "platform/NewFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarvel {

namespace {

int Fd(intptr_t handle) { return static_cast<int>(handle); }

// The folder part of a path ("." when it has none), for flushing the folder.
std::string FolderOf(const char* path) {
  std::string text(path);
  size_t slash = text.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return text.substr(0, slash);
}

bool SyncFolder(const char* path) {
  int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir == -1) return false;
  bool ok = ::fsync(dir) == 0;
  ::close(dir);
  return ok;
}

}  // namespace

NewFile::~NewFile() { Discard(); }

bool NewFile::Failed() {
  error_ = errno != 0 ? uint32_t(errno) : uint32_t(EIO);
  return false;
}

bool NewFile::Create(const char* path, NewFileCare care) {
  Discard();
  if (path == nullptr || *path == 0) {
    errno = ENOENT;
    return Failed();
  }
  int fd = ::open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd == -1) return Failed();
  handle_ = fd;
  care_ = care;
  path_ = path;
  if (care != NewFileCare::Private && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    Failed();
    Discard();
    return false;
  }
  return true;
}

bool NewFile::TakePermissionsOf(const char* original) {
  struct stat st {};
  if (!IsOpen() || original == nullptr || ::stat(original, &st) != 0) return false;
  return ::fchmod(Fd(handle_), st.st_mode & 07777) == 0;
}

bool NewFile::Write(const void* data, size_t size) {
  if (!IsOpen()) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (size > 0) {
    ssize_t done = ::write(Fd(handle_), bytes, size);
    if (done < 0) {
      if (errno == EINTR) continue;
      return Failed();
    }
    if (done == 0) {
      errno = ENOSPC;
      return Failed();
    }
    bytes += done;
    size -= static_cast<size_t>(done);
  }
  return true;
}

bool NewFile::Seek(uint64_t offset) {
  if (!IsOpen() || offset > uint64_t(INT64_MAX)) return false;
  return ::lseek(Fd(handle_), static_cast<off_t>(offset), SEEK_SET) != -1 || Failed();
}

uint64_t NewFile::Position() const {
  if (!IsOpen()) return UINT64_MAX;
  off_t at = ::lseek(Fd(handle_), 0, SEEK_CUR);
  return at < 0 ? UINT64_MAX : uint64_t(at);
}

bool NewFile::Flush() { return IsOpen() && (::fsync(Fd(handle_)) == 0 || Failed()); }

ReplaceResult NewFile::ReplaceInto(const char* target) {
  const bool durable = care_ == NewFileCare::Durable;
  if (!IsOpen() || (durable && !Flush()) || target == nullptr) return ReplaceResult::NotReplaced;
  if (::rename(path_.c_str(), target) != 0) {
    Failed();
    return ReplaceResult::NotReplaced;
  }
  // The file is the target now: it is closed, never removed.
  const bool flushed = !durable || SyncFolder(target);
  ::close(Fd(handle_));
  handle_ = -1;
  path_.clear();
  return flushed ? ReplaceResult::Replaced : ReplaceResult::NotDurable;
}

bool NewFile::Finish() {
  if (!IsOpen()) return false;
  if (care_ == NewFileCare::Durable && ::fsync(Fd(handle_)) != 0) {
    Failed();
    Discard();
    return false;
  }
  int fd = Fd(handle_);
  handle_ = -1;
  if (::close(fd) != 0) {
    Failed();
    ::unlink(path_.c_str());  // closed: the name is all that is left to remove
    path_.clear();
    return false;
  }
  path_.clear();
  return true;
}

void NewFile::Discard() {
  if (!IsOpen()) return;
  // Removed while still open (and held), so no other opener can pick up the unfinished
  // file, and only when the name still is this file.
  struct stat held {}, now {};
  if (::fstat(Fd(handle_), &held) == 0 && ::lstat(path_.c_str(), &now) == 0 && held.st_dev == now.st_dev &&
      held.st_ino == now.st_ino)
    ::unlink(path_.c_str());
  ::close(Fd(handle_));
  handle_ = -1;
  path_.clear();
}

bool NewFile::RemoveAbandoned(const char* path) {
  struct stat st {};
  if (::lstat(path, &st) != 0) return errno == ENOENT;
  if (!S_ISREG(st.st_mode)) return false;
  int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd == -1) return errno == ENOENT;
  bool removed = false;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    // Only the file that was locked is removed, never one that took its place meanwhile.
    struct stat held {}, now {};
    if (::fstat(fd, &held) == 0 && ::lstat(path, &now) == 0 && held.st_dev == now.st_dev &&
        held.st_ino == now.st_ino)
      removed = ::unlink(path) == 0;
  }
  ::close(fd);
  return removed;
}

}  // namespace quarvel
