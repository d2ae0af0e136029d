#pragma once
// An object file opened for reading without sharing, and a read-only view of all of it.
//
// Windows: share mode 0, so every other opener is refused while the file is open.
// Elsewhere: opened read-only with an exclusive, non-blocking advisory lock (flock);
// a lock held by someone else means the file cannot be opened, so Quarvel's own
// readers and writers exclude each other the same way on every system.
#include <cstdint>
#include <span>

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
  intptr_t mapping_ = -1;  // the mapping object on Windows; unused elsewhere
};
