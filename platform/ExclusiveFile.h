#pragma once
// An object file opened for reading without sharing, and a read-only view of all of it.
//
// Windows: share mode 0, so every other opener is refused while the file is open.
// Elsewhere: opened read-only with an exclusive, non-blocking advisory lock (flock);
// a lock held by someone else means the file cannot be opened, so Quarvel's own
// readers and writers exclude each other the same way on every system.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace quarvel {

class ExclusiveFile {
public:
  ExclusiveFile() = default;
  ~ExclusiveFile();
  ExclusiveFile(const ExclusiveFile&) = delete;
  ExclusiveFile& operator=(const ExclusiveFile&) = delete;
  ExclusiveFile(ExclusiveFile&& other) noexcept;
  ExclusiveFile& operator=(ExclusiveFile&& other) noexcept;

  // Opens an existing regular file for reading. False when it does not exist, is not a
  // regular file (a folder, say), cannot be read, or is held open by another opener.
  bool Open(const char* path);
  void Close();
  bool IsOpen() const;

  // The file's current length in bytes; 0 when it cannot be told.
  uint64_t Size() const;

  // Reads up to `count` bytes at `offset` into `out`, whatever the handle's position. The
  // number of bytes read, 0 at the end of the file, -1 on failure.
  int64_t ReadAt(uint64_t offset, uint8_t* out, size_t count) const;

  // The platform's handle (file descriptor or HANDLE cast to intptr_t); -1 when closed.
  intptr_t NativeHandle() const { return handle_; }

private:
  intptr_t handle_ = -1;
};

// A read-only mapping of a whole open file from offset 0. A file of length 0 cannot be
// mapped. The view is released by the destructor (or Release), which must run before
// the file is closed: keep the view in a narrower scope than the file.
class FileView {
public:
  FileView() = default;
  ~FileView();
  FileView(const FileView&) = delete;
  FileView& operator=(const FileView&) = delete;

  // Maps all of the file. False on any failure (empty file included).
  bool Map(const ExclusiveFile& file);
  void Release();

  std::span<const uint8_t> Bytes() const { return {data_, size_}; }

private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  [[maybe_unused]] intptr_t mapping_ = -1;  // the mapping object on Windows; unused elsewhere
};

// An open file from offset 0, read into memory: the reading twin of FileView. Unlike a
// mapping it cannot fault when another program shortens the file meanwhile (the lock
// is advisory outside Windows); a file that shrinks while it is read gives the bytes
// that were there. The storage is kept for the next Read, so a loop over many files
// allocates only for a file larger than every one before it.
class FileBuffer {
public:
  // Tells the file's length, then reads its first `limit` bytes (all of it by default).
  // False on any failure, an empty file included; Bytes() is then empty.
  bool Read(const ExclusiveFile& file, uint64_t limit = UINT64_MAX);
  // Reads on after what Read (or Extend) read, up to `limit` bytes from the start in
  // all, keeping what is already there. False on a read failure.
  bool Extend(const ExclusiveFile& file, uint64_t limit);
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
