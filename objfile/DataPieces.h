#pragma once
// Data read front to back in pieces: all of it in memory at once, or read from a file one
// piece at a time, so that no file's size decides how much memory reading it takes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace quarvel {

class InputFile;

class DataPieces {
public:
  virtual ~DataPieces() = default;

  uint64_t Size() const { return size_; }
  // The bytes from `offset` (below Size()) on: at least one, at most up to Size(). Empty
  // when they cannot be read (the file was shortened meanwhile, or a read failed); from
  // then on Failed() is true.
  virtual std::span<const uint8_t> From(uint64_t offset) = 0;
  bool Failed() const { return failed_; }

protected:
  explicit DataPieces(uint64_t size) : size_(size) {}
  uint64_t size_;
  bool failed_ = false;
};

// Bytes in memory: one piece.
class MemoryPieces final : public DataPieces {
public:
  explicit MemoryPieces(std::span<const uint8_t> bytes) : DataPieces(bytes.size()), bytes_(bytes) {}
  std::span<const uint8_t> From(uint64_t offset) override;

private:
  std::span<const uint8_t> bytes_;
};

// `size` bytes of an open file from `start` on, read kFilePieceSize bytes at a time into
// one buffer of that size.
constexpr size_t kFilePieceSize = 1 << 20;
class FilePieces final : public DataPieces {
public:
  FilePieces(const InputFile& file, uint64_t start, uint64_t size);
  std::span<const uint8_t> From(uint64_t offset) override;

private:
  const InputFile& file_;
  uint64_t start_;
  std::unique_ptr<uint8_t[]> buffer_;
  uint64_t pieceAt_ = 0;    // the offset of the piece in the buffer
  size_t pieceSize_ = 0;    // its size; 0 before the first read
};

// Hands every piece of `data`, front to back, to `take` (a callable taking a
// std::span<const uint8_t> and answering whether to go on). False when a piece cannot be
// read or `take` says stop.
template <class Take>
bool ForEachPiece(DataPieces& data, Take take) {
  for (uint64_t at = 0; at < data.Size();) {
    const std::span<const uint8_t> piece = data.From(at);
    if (piece.empty() || !take(piece)) return false;
    at += piece.size();
  }
  return !data.Failed();
}

// Reads exactly `count` bytes at `offset`, going on after short reads. False when the file
// ends first or a read fails.
bool ReadExactly(const InputFile& file, uint64_t offset, uint8_t* out, size_t count);

}  // namespace quarvel
