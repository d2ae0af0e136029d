#include "platform/InputFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/FileStatus.h"

namespace quarvel {

bool InputFile::Open(const char* path) { return OpenWith(path, false); }

bool InputFile::OpenForDeletion(const char* path) { return OpenWith(path, true); }

bool InputFile::Identity(FileIdentity& identity) const {
  struct stat st;
  if (handle_ < 0 || ::fstat(int(handle_), &st) != 0) return false;
  identity.device = uint64_t(st.st_dev);
  identity.file = uint64_t(st.st_ino);
  identity.size = uint64_t(st.st_size);
  identity.written = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

bool InputFile::OpenWith(const char* path, bool) {
  Close();
  failure_ = Failure::None;
  openError_ = 0;
  if (!path) {
    Fail(Failure::System, ENOENT);
    return false;
  }
  int fd;
  do {
    // O_NONBLOCK: opening a named pipe or a device must not wait; anything but a
    // regular file is refused below. Reads of regular files are not affected by it.
    fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    Fail(Failure::System, uint32_t(errno));
    return false;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    Fail(Failure::System, uint32_t(errno));
  } else if (!S_ISREG(st.st_mode)) {
    Fail(Failure::NotRegularFile, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
  } else if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
    const int error = errno;
    Fail(error == EWOULDBLOCK ? Failure::Locked : Failure::System, uint32_t(error));
  } else {
    handle_ = fd;
    return true;
  }
  ::close(fd);
  errno = int(openError_);
  return false;
}

void InputFile::Close() {
  if (handle_ >= 0) {
    ::close(int(handle_));  // closing the descriptor drops the lock
    handle_ = -1;
  }
}

bool InputFile::IsOpen() const { return handle_ >= 0; }

uint64_t InputFile::Size() const {
  struct stat st;
  if (handle_ < 0 || ::fstat(int(handle_), &st) != 0 || st.st_size < 0) return 0;
  return uint64_t(st.st_size);
}

int64_t InputFile::ReadAtOnce(uint64_t offset, uint8_t* out, size_t count) const {
  for (;;) {
    const ssize_t n = ::pread(int(handle_), out, count, off_t(offset));
    if (n < 0 && errno == EINTR) continue;
    return n < 0 ? -1 : int64_t(n);
  }
}

}  // namespace quarvel
