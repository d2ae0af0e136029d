#include "platform/ExclusiveFile.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace quarvel {

// What both systems share: the handle's lifetime and the reading of a whole file; opening,
// closing, mapping and the positioned read are each system's own.

ExclusiveFile::~ExclusiveFile() { Close(); }

ExclusiveFile::ExclusiveFile(ExclusiveFile&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}

ExclusiveFile& ExclusiveFile::operator=(ExclusiveFile&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, -1);
  }
  return *this;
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
    const int64_t n = file.ReadAt(size_, data_.get() + size_, size_t(want - size_));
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

}  // namespace quarvel
