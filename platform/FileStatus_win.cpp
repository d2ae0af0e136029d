#include "platform/FileStatus.h"

#include <windows.h>

#include "platform/InputFile.h"

namespace quarvel {

bool ReadFileStamp(const char* path, FileStamp& stamp) {
  stamp = FileStamp{};
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (path == nullptr || !GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return false;
  stamp.attributes = data.dwFileAttributes & ~DWORD(FILE_ATTRIBUTE_READONLY);
  stamp.madeBy = (0u << 8) | 20u;
  FILETIME local;
  SYSTEMTIME time;
  if (!FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToSystemTime(&local, &time)) return false;
  stamp.year = time.wYear;
  stamp.month = time.wMonth;
  stamp.day = time.wDay;
  stamp.hour = time.wHour;
  stamp.minute = time.wMinute;
  stamp.second = time.wSecond;
  return true;
}

bool IsReadOnlyFile(const char* path) {
  if (path == nullptr) return false;
  const DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

bool DeleteFileAt(const char* path) {
  if (path == nullptr || *path == 0) return false;
  // Without sharing: a file anyone else holds (InputFile shares reading only, never deleting)
  // cannot be opened, so it is not deleted.
  HANDLE file = CreateFileA(path, DELETE | FILE_READ_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  bool deleted = false;
  if (GetFileInformationByHandle(file, &info) &&
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) == 0) {
    FILE_DISPOSITION_INFO disposition{TRUE};
    deleted = SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
  }
  CloseHandle(file);
  return deleted;
}

namespace {

void IdentityOf(const BY_HANDLE_FILE_INFORMATION& info, FileIdentity& identity) {
  identity.device = info.dwVolumeSerialNumber;
  identity.file = (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  identity.size = (uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  identity.written = int64_t((uint64_t(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime);
}

}  // namespace

bool ReadPathIdentity(const char* path, FileIdentity& identity) {
  if (path == nullptr) return false;
  // Only the attributes are asked, sharing everything: no one is kept out by this.
  HANDLE file = CreateFileA(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool read = GetFileInformationByHandle(file, &info) != FALSE;
  CloseHandle(file);
  if (read) IdentityOf(info, identity);
  return read;
}

bool AnythingAt(const char* path) {
  if (path == nullptr || *path == 0) return false;
  // The attributes of a link itself: a dangling one is something too.
  if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) return true;
  const DWORD error = GetLastError();
  return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND && error != ERROR_INVALID_NAME;
}

HeldDelete DeleteHeldFile(InputFile& file, const char* path, const FileIdentity& read) {
  HeldDelete outcome = HeldDelete::Refused;
  HANDLE handle = reinterpret_cast<HANDLE>(file.NativeHandle());
  BY_HANDLE_FILE_INFORMATION info;
  FileIdentity now, named;
  if (file.NativeHandle() != -1 && path != nullptr && GetFileInformationByHandle(handle, &info)) {
    IdentityOf(info, now);
    if (now != read || !ReadPathIdentity(path, named) || named.device != now.device || named.file != now.file) {
      outcome = HeldDelete::Changed;
    } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) == 0) {
      FILE_DISPOSITION_INFO disposition{TRUE};
      if (SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition))
        outcome = HeldDelete::Deleted;
    }
  }
  file.Close();  // the file goes with the handle
  return outcome;
}

}  // namespace quarvel
