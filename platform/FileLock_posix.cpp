#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarvel {

FileLock::~FileLock() { Unlock(); }

bool FileLock::Lock(const char* path, FileIdentity& identity) {
  Unlock();
  if (path == nullptr) return false;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd == -1) return false;
  struct stat held {};
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) ||
      !ReadPathIdentity(path, identity) || identity.device != uint64_t(held.st_dev) ||
      identity.file != uint64_t(held.st_ino)) {
    ::close(fd);
    return false;
  }
  handle_ = fd;
  return true;
}

void FileLock::Unlock() {
  if (handle_ == -1) return;
  ::close(int(handle_));
  handle_ = -1;
}

}  // namespace quarvel
