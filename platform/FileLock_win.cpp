#include "platform/FileLock.h"

#include <windows.h>

namespace quarvel {

namespace {

// The locked byte, far past the end of any file: locking it keeps no reader or writer
// of the file's bytes out.
constexpr DWORD kLockedOffsetHigh = 0x7FFFFFFF;
constexpr DWORD kLockedOffsetLow = 0xFFFFFFF0;

}  // namespace

FileLock::~FileLock() { Unlock(); }

bool FileLock::Lock(const char* path, FileIdentity& identity) {
  Unlock();
  if (path == nullptr) return false;
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  OVERLAPPED at = {};
  at.Offset = kLockedOffsetLow;
  at.OffsetHigh = kLockedOffsetHigh;
  BY_HANDLE_FILE_INFORMATION info;
  const bool locked = GetFileType(file) == FILE_TYPE_DISK &&
                      LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) &&
                      GetFileInformationByHandle(file, &info) &&
                      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 &&
                      ReadPathIdentity(path, identity) && identity.device == info.dwVolumeSerialNumber &&
                      identity.file == ((uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
  if (!locked) {
    CloseHandle(file);  // also drops a lock taken
    return false;
  }
  handle_ = reinterpret_cast<intptr_t>(file);
  return true;
}

void FileLock::Unlock() {
  if (handle_ == -1) return;
  CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = -1;
}

}  // namespace quarvel
