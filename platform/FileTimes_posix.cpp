#include "platform/FileTimes.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/InputFile.h"

namespace quarvel {

std::optional<FileTimes> ReadFileTimes(const char* path) {
  InputFile file;
  if (!path || !file.Open(path)) return std::nullopt;
  FileTimes times;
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
  return times;
}

}  // namespace quarvel
