#include "platform/ExclusiveFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

ExclusiveFile::~ExclusiveFile() { Close(); }

ExclusiveFile::ExclusiveFile(ExclusiveFile&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}

ExclusiveFile& ExclusiveFile::operator=(ExclusiveFile&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, -1);
  }
  return *this;
}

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

bool FileBuffer::Read(const ExclusiveFile& file, uint64_t limit) {
  size_ = 0;
  fileSize_ = file.IsOpen() ? file.Size() : 0;
  if (fileSize_ == 0 || !Extend(file, limit)) {
    size_ = 0;
    return false;
  }
  return size_ > 0;
}

bool FileBuffer::Extend(const ExclusiveFile& file, uint64_t limit) {
  if (!file.IsOpen()) return false;
  const uint64_t want = limit < fileSize_ ? limit : fileSize_;
  if (want > uint64_t(SIZE_MAX) / 2) return false;
  if (want <= size_) return true;
  if (want > capacity_) {
    std::unique_ptr<uint8_t[]> grown(new uint8_t[size_t(want)]);  // uninitialised: the read fills it
    if (size_ > 0) std::memcpy(grown.get(), data_.get(), size_);
    data_ = std::move(grown);
    capacity_ = size_t(want);
  }
  while (size_ < want) {
    const ssize_t n = ::pread(int(file.NativeHandle()), data_.get() + size_, size_t(want - size_), off_t(size_));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;  // the file was shortened meanwhile
    size_ += size_t(n);
  }
  return true;
}

void FileBuffer::Release() {
  data_.reset();
  capacity_ = 0;
  size_ = 0;
  fileSize_ = 0;
}
