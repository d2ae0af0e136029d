#include "inspect/FileTimes.h"

#include "platform/ExclusiveFile.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace {
constexpr int64_t kUnixEpochInFileTimeSeconds = 11644473600;  // 1601-01-01 to 1970-01-01
}

uint64_t FileTimeFromUnix(int64_t seconds, int64_t nanoseconds) {
  const int64_t since1601 = seconds + kUnixEpochInFileTimeSeconds;
  if (since1601 < 0) return 0;
  return uint64_t(since1601) * 10000000u + uint64_t(nanoseconds / 100);
}

std::optional<FileTimes> ReadFileTimes(const char* path) {
  ExclusiveFile file;
  if (!path || !file.Open(path)) return std::nullopt;
  FileTimes times;
#ifdef _WIN32
  FILETIME created, accessed, written;
  if (!GetFileTime(reinterpret_cast<HANDLE>(file.NativeHandle()), &created, &accessed, &written))
    return std::nullopt;
  auto value = [](const FILETIME& t) { return (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
  times.created = value(created);
  times.lastAccess = value(accessed);
  times.lastWrite = value(written);
#else
  const int fd = int(file.NativeHandle());
#if defined(STATX_BTIME)
  struct statx sx {};
  if (statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &sx) == 0) {
    if (sx.stx_mask & STATX_BTIME) times.created = FileTimeFromUnix(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec);
    times.lastAccess = FileTimeFromUnix(sx.stx_atime.tv_sec, sx.stx_atime.tv_nsec);
    times.lastWrite = FileTimeFromUnix(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
    return times;
  }
#endif
  struct stat st {};
  if (fstat(fd, &st) != 0) return std::nullopt;
#if defined(__APPLE__)
  times.created = FileTimeFromUnix(st.st_birthtimespec.tv_sec, st.st_birthtimespec.tv_nsec);
  times.lastAccess = FileTimeFromUnix(st.st_atimespec.tv_sec, st.st_atimespec.tv_nsec);
  times.lastWrite = FileTimeFromUnix(st.st_mtimespec.tv_sec, st.st_mtimespec.tv_nsec);
#else
  times.lastAccess = FileTimeFromUnix(st.st_atim.tv_sec, st.st_atim.tv_nsec);
  times.lastWrite = FileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
#endif
#endif
  return times;
}
