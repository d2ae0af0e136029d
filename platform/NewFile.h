#pragma once
// Writing files that must never overwrite anything and must be complete before they count.
//
// NewFile creates a file that did not exist (create-new, never through a link), holds it
// without sharing while it is written (on POSIX an exclusive flock, which keeps InputFile's
// readers out), and makes it durable (flushed to disk) before it is kept; NewFileCare says
// which of the last two a file needs. A file that was created but never finished is
// removed again, so a failed write leaves nothing behind.
//
// CreateBeside makes the file under a name of its own beside the file it is to become
// ("<target>.<random part>.part", a name no other file has), so that nothing appears
// under the target's name before it is whole. PlaceAs then gives it the target's name,
// only when nothing is there (never over a file, never through a link); ReplaceInto puts
// it in the place of another file in one step: whoever looks at the target path sees
// either the old file or the new one, never a mixture, also when the process dies half
// way. The file is held until it is in place, so no other writer can take it over.
//
// A process stopped by an interrupt or a termination request removes the files it had
// not finished (RemoveUnfinishedWhenStopped); one that is killed outright leaves its
// "<target>.<random part>.part" behind, which is never taken for anyone's file.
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
  // Held, not flushed: a file that keeps other openers out while it is written, whose
  // loss in a crash costs nothing but making it again.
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
  // Creates a new file beside `target`, in its folder, named "<target>.<8 random hex
  // digits>.part": a name that nothing had (created new; another random part is tried
  // when one is taken). False as Create is.
  bool CreateBeside(const char* target, NewFileCare care = NewFileCare::Durable);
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
  // Flushes the file (when Durable) and gives it the name `target` when nothing at all is
  // there (a link, dangling or not, counts as something); the file is then closed and kept
  // as `target`. Taken: something is there; the file stays open and unfinished, as it
  // does on Failed.
  enum class PlaceResult { Placed, Taken, Failed };
  PlaceResult PlaceAs(const char* target);
  // Closes and removes the unfinished file: the file that was created, never one that
  // another program put in its place meanwhile.
  void Discard();

  // The system's error code of the last step that failed (Create, Write, Seek, Flush,
  // Finish, ReplaceInto); 0 before any failure.
  uint32_t LastError() const { return error_; }

  // From now on an interrupt (Ctrl+C), a termination request or a closed terminal ends
  // the process only after removing every file that a NewFile of it has open and not
  // finished; and a write past the file size limit fails as a write (with the system's
  // "File too large") instead of killing the process. For programs, once, at start.
  static void RemoveUnfinishedWhenStopped();

private:
  bool Failed();  // keeps the system's error code; false
  bool Opened(intptr_t handle, const std::string& path);  // holds and registers the new file
  void Forget();  // the file is closed and no longer this one's to remove
  bool NameWasTaken() const;  // the last Create failed because something had the name

  int slot_ = -1;  // its place among the files removed when the process is stopped

  intptr_t handle_ = -1;
  NewFileCare care_ = NewFileCare::Durable;
  std::string path_;
  uint32_t error_ = 0;
};

}  // namespace quarvel
