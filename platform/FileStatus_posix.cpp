#include "platform/FileStatus.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/InputFile.h"

namespace quarvel {

bool ReadFileStamp(const char* path, FileStamp& stamp) {
  stamp = FileStamp{};
  struct stat st {};
  if (path == nullptr || ::stat(path, &st) != 0) return false;
  stamp.attributes = (uint32_t(st.st_mode | S_IWUSR) & 0xFFFFu) << 16;
  stamp.madeBy = (3u << 8) | 20u;
  struct tm local {};
  time_t written = st.st_mtime;
  if (::localtime_r(&written, &local) == nullptr) return false;
  stamp.year = uint32_t(local.tm_year + 1900);
  stamp.month = uint32_t(local.tm_mon + 1);
  stamp.day = uint32_t(local.tm_mday);
  stamp.hour = uint32_t(local.tm_hour);
  stamp.minute = uint32_t(local.tm_min);
  stamp.second = uint32_t(local.tm_sec);
  return true;
}

namespace {

bool ReadOnlyMode(mode_t mode) { return (mode & 0222) == 0; }

}  // namespace

bool IsReadOnlyFile(const char* path) {
  struct stat st {};
  return path != nullptr && ::stat(path, &st) == 0 && ReadOnlyMode(st.st_mode);
}

bool DeleteFileAt(const char* path) {
  if (path == nullptr || *path == 0) return false;
  int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd == -1) return false;
  struct stat st {};
  bool deleted = false;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && !ReadOnlyMode(st.st_mode) &&
      ::flock(fd, LOCK_EX | LOCK_NB) == 0)
    deleted = ::unlink(path) == 0;
  ::close(fd);
  return deleted;
}

namespace {

void IdentityOf(const struct stat& st, FileIdentity& identity) {
  identity.device = uint64_t(st.st_dev);
  identity.file = uint64_t(st.st_ino);
  identity.size = uint64_t(st.st_size);
  identity.written = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

}  // namespace

bool ReadPathIdentity(const char* path, FileIdentity& identity) {
  struct stat st {};
  if (path == nullptr || ::lstat(path, &st) != 0) return false;
  IdentityOf(st, identity);
  return true;
}

bool AnythingAt(const char* path) {
  struct stat st {};
  if (path == nullptr || *path == 0) return false;
  return ::lstat(path, &st) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

HeldDelete DeleteHeldFile(InputFile& file, const char* path, const FileIdentity& read) {
  HeldDelete outcome = HeldDelete::Refused;
  const int fd = int(file.NativeHandle());
  struct stat held {}, named {};
  if (fd < 0 || path == nullptr) {
  } else if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Another reader holds it: as DeleteFileAt, nothing is deleted.
  } else if (::fstat(fd, &held) != 0) {
  } else {
    FileIdentity now;
    IdentityOf(held, now);
    // Under the exclusive lock no other Quarvel can write it; the name must still lead
    // to it and nothing may have been written into it since it was read.
    if (now != read || ::lstat(path, &named) != 0 || named.st_dev != held.st_dev || named.st_ino != held.st_ino)
      outcome = HeldDelete::Changed;
    else if (!ReadOnlyMode(held.st_mode) && ::unlink(path) == 0)
      outcome = HeldDelete::Deleted;
  }
  file.Close();
  return outcome;
}

}  // namespace quarvel
