#include "platform/InputFile.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/ErrorText.h"

namespace quarvel {

// What both systems share: the handle's lifetime, the failure texts, the read hook and the
// reading of a whole file; opening, closing and the positioned read are each system's own.

namespace {

InputReadHook gReadHook;
std::atomic<bool> gReadHookSet{false};

}  // namespace

void SetInputReadHook(InputReadHook hook) {
  gReadHookSet = false;
  gReadHook = std::move(hook);
  gReadHookSet = bool(gReadHook);
}

InputFile::~InputFile() { Close(); }

InputFile::InputFile(InputFile&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), size_(other.size_) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, -1);
    size_ = other.size_;
  }
  return *this;
}

void InputFile::Fail(Failure failure, uint32_t code) {
  failure_ = failure;
  openError_ = code != 0 ? code : kErrorNoSuchPath;
}

std::string InputFile::OpenFailureText() const {
  switch (failure_) {
    case Failure::None: return "";
    case Failure::NotRegularFile: return "not a regular file";
    case Failure::Locked: return "locked by another program";
    case Failure::System: break;
  }
  return SystemErrorMessage(openError_);
}

int64_t InputFile::ReadAt(uint64_t offset, uint8_t* out, size_t count) const {
  if (gReadHookSet) gReadHook(*this, offset, count);
  return ReadAtOnce(offset, out, count);
}

bool FileBuffer::Read(const InputFile& file, uint64_t limit) {
  size_ = 0;
  fileSize_ = file.IsOpen() ? file.Size() : 0;
  if (fileSize_ == 0 || !Extend(file, limit)) {
    size_ = 0;
    return false;
  }
  return size_ > 0;
}

bool FileBuffer::Extend(const InputFile& file, uint64_t limit) {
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
