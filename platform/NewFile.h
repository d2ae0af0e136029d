#pragma once
// Writing files that must never overwrite anything and must be complete before they count.
//
// NewFile creates a file that did not exist (create-new, never through a link), holds it
// without sharing while it is written (on POSIX an exclusive flock, which keeps InputFile's
// readers out), and makes it durable (flushed to disk) before it is kept; NewFileCare says
// which of the last two a file needs. A file that was created but never finished is
// removed again, so a failed write leaves nothing behind.
//
// ReplaceInto puts the finished file in the place of another one in one step: whoever
// looks at the target path sees either the old file or the new one, never a mixture,
// also when the process dies half way. The file is held until it is in place, so no
// other writer can take it over in between.
#include <cstddef>
#include <cstdint>
#include <string>

namespace quarvel {

enum class ReplaceResult {
  NotReplaced,  // the target is as it was; the new file is still open and unfinished
  Replaced,     // the target is the new file, durably
  NotDurable,   // the target is the new file, but the folder could not be flushed
};

// What a new file needs besides being new and removed when it is not finished.
enum class NewFileCare {
  // Held while it is written and flushed to disk before it counts: a file that other
  // programs read (objects, archives, settings), which must survive a power loss whole.
  Durable,
  // Held, not flushed: a file under a name that another run may find and clear away
  // (RemoveAbandoned), whose loss in a crash costs nothing but making it again.
  Held,
  // Neither: a file that no other program looks for while it is written and whose loss
  // in a crash costs nothing but making it again (an exported picture). Written in one
  // call, it is either whole or removed.
  Private,
};

class NewFile {
public:
  NewFile() = default;
  // An unfinished file is closed and removed.
  ~NewFile();
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // Creates `path` for writing. False when anything exists at that path already (a file,
  // a folder, a link), when the folder does not exist or refuses the file, or when the
  // new file cannot be locked; nothing is then created or changed.
  bool Create(const char* path, NewFileCare care = NewFileCare::Durable);
  bool IsOpen() const { return handle_ != -1; }
  const std::string& Path() const { return path_; }

  // Gives the new file the permissions of the file at `original` (the one it is to
  // replace). False when they cannot be read or set.
  bool TakePermissionsOf(const char* original);

  // Writes all `size` bytes at the current position. False on any failure.
  bool Write(const void* data, size_t size);
  // Moves the write position. False on failure.
  bool Seek(uint64_t offset);
  // The write position; UINT64_MAX when it cannot be told.
  uint64_t Position() const;

  // Flushes what was written to disk; the file stays open. False on failure.
  bool Flush();
  // Flushes the file to disk (when Durable) and closes it; from then on the file is kept.
  // False when the flush or the close fails: the file is then removed.
  bool Finish();
  // Flushes the file (when Durable), then, still holding it, renames it over `target`
  // (which may or may not exist) and flushes the folder (when Durable); the file is then
  // closed and kept as `target`. On NotReplaced the file stays open and unfinished.
  ReplaceResult ReplaceInto(const char* target);
  // Closes and removes the unfinished file: the file that was created, never one that
  // another program put in its place meanwhile.
  void Discard();

  // The system's error code of the last step that failed (Create, Write, Seek, Flush,
  // Finish, ReplaceInto); 0 before any failure.
  uint32_t LastError() const { return error_; }

  // Clears the way for a new file at `path` that an earlier process may have left
  // unfinished when it ended before Finish: a regular file there that no one holds is
  // removed. True when nothing is at `path` any more (also when nothing was there);
  // false when something else is there or someone holds the file.
  static bool RemoveAbandoned(const char* path);

private:
  bool Failed();  // keeps the system's error code; false

  intptr_t handle_ = -1;
  NewFileCare care_ = NewFileCare::Durable;
  std::string path_;
  uint32_t error_ = 0;
};

}  // namespace quarvel
