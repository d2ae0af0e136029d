#pragma once
// An object file opened for reading, shared with other readers, and read into memory.
//
// Readers share a file; whatever changes or deletes one keeps every reader out while it
// does. Windows: read sharing (FILE_SHARE_READ), so other readers may open the file while
// it is open here, writers and deleters may not. Elsewhere: opened read-only with a
// shared, non-blocking advisory lock (flock LOCK_SH), while Quarvel's writers and
// deleters take the exclusive lock; a file someone holds exclusively cannot be opened.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace quarvel {

struct FileIdentity;

class InputFile {
public:
  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&& other) noexcept;

  // Opens an existing regular file for reading. False when it does not exist, is not a
  // regular file (a folder, say), cannot be read, or is held by a writer.
  bool Open(const char* path);
  // Opens as Open does, for a file that is to be deleted after it has been read
  // (DeleteHeldFile). Windows: the handle may delete the file and lets others delete or
  // rename it too (others' readers, which share reading only, are kept out); elsewhere
  // the same as Open.
  bool OpenForDeletion(const char* path);
  void Close();

  // The open file's identity (FileStatus.h) as it is now. False when it cannot be told.
  bool Identity(FileIdentity& identity) const;
  bool IsOpen() const;

  // Why the last Open failed: the system's error code, never 0 after a failure.
  uint32_t OpenError() const { return openError_; }
  // The same for people: "locked by another program", "not a regular file", or the
  // system's text for the code.
  std::string OpenFailureText() const;
  // Whether the last Open failed because a writer holds the file.
  bool OpenFailedLocked() const { return failure_ == Failure::Locked; }

  // The file's current length in bytes; 0 when it cannot be told. (Windows: as told when
  // it was opened, which no writer can change while it is open here.)
  uint64_t Size() const;

  // Reads up to `count` bytes at `offset` into `out`, whatever the handle's position. The
  // number of bytes read, 0 at the end of the file, -1 on failure.
  int64_t ReadAt(uint64_t offset, uint8_t* out, size_t count) const;

  // The platform's handle (file descriptor or HANDLE cast to intptr_t); -1 when closed.
  intptr_t NativeHandle() const { return handle_; }

private:
  enum class Failure { None, System, NotRegularFile, Locked };
  void Fail(Failure failure, uint32_t code);
  bool OpenWith(const char* path, bool forDeletion);
  int64_t ReadAtOnce(uint64_t offset, uint8_t* out, size_t count) const;

  intptr_t handle_ = -1;
  uint64_t size_ = 0;  // Windows: the length told at Open
  Failure failure_ = Failure::None;
  uint32_t openError_ = 0;
};

// For tests: called on the reading thread before every read of a file's bytes through
// InputFile, with the file, the offset and the count asked for (so a test can shorten the
// file at a chosen moment, or see how much is read at once). An empty hook is none.
using InputReadHook = std::function<void(const InputFile& file, uint64_t offset, size_t count)>;
void SetInputReadHook(InputReadHook hook);

// An open file from offset 0, read into memory. Files are read, never mapped: a read
// cannot fault when another program shortens the file meanwhile (the lock is advisory
// outside Windows); a file that shrinks while it is read gives the bytes that were there. The storage is kept for the next Read, so a loop over many files
// allocates only for a file larger than every one before it.
class FileBuffer {
public:
  // Tells the file's length, then reads its first `limit` bytes (all of it by default).
  // False on any failure, an empty file included; Bytes() is then empty.
  bool Read(const InputFile& file, uint64_t limit = UINT64_MAX);
  // Reads on after what Read (or Extend) read, up to `limit` bytes from the start in
  // all, keeping what is already there. False on a read failure.
  bool Extend(const InputFile& file, uint64_t limit);
  // Gives the storage back.
  void Release();

  std::span<const uint8_t> Bytes() const { return {data_.get(), size_}; }
  // The file's length as told when Read began.
  uint64_t FileSize() const { return fileSize_; }
  size_t Capacity() const { return capacity_; }

private:
  std::unique_ptr<uint8_t[]> data_;
  size_t capacity_ = 0;
  size_t size_ = 0;
  uint64_t fileSize_ = 0;
};

}  // namespace quarvel
