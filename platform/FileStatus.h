#pragma once
// What the object file commands ask of the file system besides reading and creating:
// a file's time and attributes for an archive entry, and deleting a file.
#include <cstdint>

namespace quarvel {

// A file's last-write time in local time and its attributes in the form a zip entry
// keeps them.
struct FileStamp {
  uint32_t year = 0;    // e.g. 2024
  uint32_t month = 0;   // 1-12
  uint32_t day = 0;     // 1-31
  uint32_t hour = 0;
  uint32_t minute = 0;
  uint32_t second = 0;
  // The entry's external attributes: the file's attributes as this system reports them,
  // with read-only cleared (on POSIX the permission bits in the upper 16 bits, owner
  // write added).
  uint32_t attributes = 0;
  // The entry's "version made by": the host system whose attributes these are in the
  // high byte (0 MS-DOS/Windows, 3 Unix), the zip version in the low byte.
  uint16_t madeBy = 0;
};

// Fills `stamp` for the file at `path`. False when the time cannot be told; the time
// parts are then all 0 (and so are the attributes when the file cannot be asked at all).
bool ReadFileStamp(const char* path, FileStamp& stamp);

// Whether the file at `path` is read-only (on POSIX: no write permission bit is set,
// whoever asks). False when it cannot be asked.
bool IsReadOnlyFile(const char* path);

// Deletes the file at `path` the way the program deletes object files, with the same
// refusals on every system: false, and nothing changed, when nothing is there, when it
// is not a regular file (a folder, say), when it is read-only (IsReadOnlyFile), or when
// anyone else holds it open (a reader through InputFile included).
bool DeleteFileAt(const char* path);

}  // namespace quarvel
