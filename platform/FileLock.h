#pragma once
// An exclusive hold on an existing file among the programs that ask for one this way:
// while one holds it, every other Lock of the same file fails at once. It keeps out only
// those that ask (other Quarvel processes); it does not stop anyone from reading,
// writing, renaming or replacing the file. POSIX: an exclusive advisory lock (flock);
// Windows: an exclusive lock on a byte range past any file's end (LockFileEx), on a
// handle that shares reading, writing and deleting.
#include <cstdint>

#include "platform/FileStatus.h"

namespace quarvel {

class FileLock {
public:
  FileLock() = default;
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Locks the regular file at `path` (a link is not followed) and tells its identity
  // when it was locked. False when nothing or no regular file is there, someone else
  // holds the lock, or the file at `path` changed while it was being locked.
  bool Lock(const char* path, FileIdentity& identity);
  void Unlock();
  bool IsLocked() const { return handle_ != -1; }

private:
  intptr_t handle_ = -1;
};

}  // namespace quarvel
