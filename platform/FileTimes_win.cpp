#include "platform/FileTimes.h"

#include <windows.h>

#include "platform/InputFile.h"

namespace quarvel {

std::optional<FileTimes> ReadFileTimes(const char* path) {
  InputFile file;
  if (!path || !file.Open(path)) return std::nullopt;
  FILETIME created, accessed, written;
  if (!GetFileTime(reinterpret_cast<HANDLE>(file.NativeHandle()), &created, &accessed, &written))
    return std::nullopt;
  auto value = [](const FILETIME& t) { return (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
  FileTimes times;
  times.created = value(created);
  times.lastAccess = value(accessed);
  times.lastWrite = value(written);
  return times;
}

}  // namespace quarvel
