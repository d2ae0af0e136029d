#pragma once
// What the object file commands ask of the file system besides reading and creating:
// a file's time and attributes for an archive entry, and deleting a file.
#include <cstdint>

namespace quarvel {

class InputFile;

// What tells a file apart from another one that took its name later, and from itself
// after a change: the device (volume) and file number, the size and the last-write time
// (nanoseconds on POSIX, 100-nanosecond steps on Windows).
struct FileIdentity {
  uint64_t device = 0;
  uint64_t file = 0;
  uint64_t size = 0;
  int64_t written = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of what is at `path` itself (a link is not followed). False when nothing
// is there or it cannot be asked.
bool ReadPathIdentity(const char* path, FileIdentity& identity);
// Whether anything at all has the name `path`: a file, a folder, a link (dangling or
// looping too). When that cannot be told, something is.
bool AnythingAt(const char* path);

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

enum class HeldDelete {
  Deleted,
  Changed,  // the name no longer leads to that file, or the file changed: nothing deleted
  Refused,  // as DeleteFileAt refuses (read-only, held by someone else, ...): nothing deleted
};
// Deletes the file that `file` holds (opened with InputFile::OpenForDeletion) under its
// name `path`, only when it is still the file at `path` and still has the identity
// `read` that it had when its bytes were read: another file put at that name meanwhile,
// or bytes written into it, are never deleted. POSIX: checked under the exclusive lock;
// Windows: deleted through the very handle that was read. `file` is closed.
HeldDelete DeleteHeldFile(InputFile& file, const char* path, const FileIdentity& read);

}  // namespace quarvel
