#include "platform/ExclusiveFile.h"

#include <windows.h>

#include <cstring>
#include <utility>

namespace {

HANDLE AsHandle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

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
  // Share mode 0: while this handle is open, every other open of the file is refused.
  // A folder cannot be opened this way (that would need FILE_FLAG_BACKUP_SEMANTICS).
  HANDLE file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    const DWORD error = GetLastError();
    CloseHandle(file);
    SetLastError(error != ERROR_SUCCESS ? error : ERROR_ACCESS_DENIED);
    return false;
  }
  handle_ = reinterpret_cast<intptr_t>(file);
  return true;
}

void ExclusiveFile::Close() {
  if (handle_ != -1) {
    CloseHandle(AsHandle(handle_));
    handle_ = -1;
  }
}

bool ExclusiveFile::IsOpen() const { return handle_ != -1; }

uint64_t ExclusiveFile::Size() const {
  LARGE_INTEGER size;
  if (handle_ == -1 || !GetFileSizeEx(AsHandle(handle_), &size) || size.QuadPart < 0) return 0;
  return uint64_t(size.QuadPart);
}

FileView::~FileView() { Release(); }

bool FileView::Map(const ExclusiveFile& file) {
  Release();
  if (!file.IsOpen()) return false;
  const uint64_t size = file.Size();
  if (size == 0 || size > uint64_t(SIZE_MAX)) return false;
  HANDLE mapping = CreateFileMappingA(AsHandle(file.NativeHandle()), nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (mapping == nullptr) return false;
  const void* p = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  if (p == nullptr) {
    const DWORD error = GetLastError();
    CloseHandle(mapping);
    SetLastError(error);
    return false;
  }
  data_ = static_cast<const uint8_t*>(p);
  size_ = size_t(size);
  mapping_ = reinterpret_cast<intptr_t>(mapping);
  return true;
}

void FileView::Release() {
  if (data_) {
    UnmapViewOfFile(data_);  // a failure to unmap is ignored
    data_ = nullptr;
    size_ = 0;
  }
  if (mapping_ != -1) {
    CloseHandle(AsHandle(mapping_));
    mapping_ = -1;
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
    OVERLAPPED at = {};  // each read names its offset, whatever the handle's position
    at.Offset = DWORD(uint64_t(size_) & 0xFFFFFFFFu);
    at.OffsetHigh = DWORD(uint64_t(size_) >> 32);
    const uint64_t left = want - size_;
    const DWORD ask = left > 0x40000000u ? 0x40000000u : DWORD(left);
    DWORD n = 0;
    if (!ReadFile(AsHandle(file.NativeHandle()), data_.get() + size_, ask, &n, &at)) {
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      return false;
    }
    if (n == 0) break;  // the file was shortened meanwhile
    size_ += n;
  }
  return true;
}

void FileBuffer::Release() {
  data_.reset();
  capacity_ = 0;
  size_ = 0;
  fileSize_ = 0;
}
