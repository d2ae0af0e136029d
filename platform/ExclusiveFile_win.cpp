#include "platform/ExclusiveFile.h"

#include <windows.h>

#include <cstring>
#include <utility>

namespace quarvel {

namespace {

HANDLE AsHandle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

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

int64_t ExclusiveFile::ReadAt(uint64_t offset, uint8_t* out, size_t count) const {
  OVERLAPPED at = {};  // each read names its offset, whatever the handle's position
  at.Offset = DWORD(offset & 0xFFFFFFFFu);
  at.OffsetHigh = DWORD(offset >> 32);
  const DWORD ask = count > 0x40000000u ? 0x40000000u : DWORD(count);
  DWORD n = 0;
  if (!ReadFile(AsHandle(handle_), out, ask, &n, &at)) return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
  return int64_t(n);
}

}  // namespace quarvel
