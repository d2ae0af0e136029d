#include "platform/ExclusiveFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace quarvel {

bool ExclusiveFile::Open(const char* path) {
  Close();
  if (!path) return false;
  int fd;
  do {
    // O_NONBLOCK: opening a named pipe or a device must not wait; anything but a
    // regular file is refused below. Reads of regular files are not affected by it.
    fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  handle_ = fd;
  return true;
}

void ExclusiveFile::Close() {
  if (handle_ >= 0) {
    ::close(int(handle_));  // closing the descriptor drops the lock
    handle_ = -1;
  }
}

bool ExclusiveFile::IsOpen() const { return handle_ >= 0; }

uint64_t ExclusiveFile::Size() const {
  struct stat st;
  if (handle_ < 0 || ::fstat(int(handle_), &st) != 0 || st.st_size < 0) return 0;
  return uint64_t(st.st_size);
}

FileView::~FileView() { Release(); }

bool FileView::Map(const ExclusiveFile& file) {
  Release();
  if (!file.IsOpen()) return false;
  const uint64_t size = file.Size();
  if (size == 0 || size > uint64_t(SIZE_MAX)) return false;
  void* p = ::mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE, int(file.NativeHandle()), 0);
  if (p == MAP_FAILED) return false;
  data_ = static_cast<const uint8_t*>(p);
  size_ = size_t(size);
  return true;
}

void FileView::Release() {
  if (data_) {
    ::munmap(const_cast<uint8_t*>(data_), size_);  // a failure to unmap is ignored
    data_ = nullptr;
    size_ = 0;
  }
}

int64_t ExclusiveFile::ReadAt(uint64_t offset, uint8_t* out, size_t count) const {
  for (;;) {
    const ssize_t n = ::pread(int(handle_), out, count, off_t(offset));
    if (n < 0 && errno == EINTR) continue;
    return n < 0 ? -1 : int64_t(n);
  }
}

}  // namespace quarvel
