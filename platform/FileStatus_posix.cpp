#include "platform/FileStatus.h"

#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace quarvel
