#include "platform/FileStatus.h"

#include <windows.h>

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

}  // namespace quarvel
