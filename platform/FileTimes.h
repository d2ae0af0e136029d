#pragma once
// An object file's creation, last-access and last-write times, as Windows file times:
// 100-nanosecond units since 1601-01-01 UTC.
#include <cstdint>
#include <optional>

namespace quarvel {

struct FileTimes {
  std::optional<uint64_t> created;  // absent where the file system keeps no creation time
  uint64_t lastAccess = 0;
  uint64_t lastWrite = 0;
};

// Opens the existing file at `path` for reading (InputFile), reads its times and
// closes it again at once. nullopt when the file cannot be opened or its times read.
std::optional<FileTimes> ReadFileTimes(const char* path);

// Seconds and nanoseconds since 1970-01-01 UTC as a file time; 0 before 1601.
constexpr uint64_t FileTimeFromUnix(int64_t seconds, int64_t nanoseconds) {
  constexpr int64_t kUnixEpochInFileTimeSeconds = 11644473600;  // 1601-01-01 to 1970-01-01
  const int64_t since1601 = seconds + kUnixEpochInFileTimeSeconds;
  if (since1601 < 0) return 0;
  return uint64_t(since1601) * 10000000u + uint64_t(nanoseconds / 100);
}

}  // namespace quarvel
