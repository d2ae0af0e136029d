#include "objfile/DataPieces.h"

#include <algorithm>

#include "platform/InputFile.h"

namespace quarvel {

std::span<const uint8_t> MemoryPieces::From(uint64_t offset) {
  if (offset >= bytes_.size()) return {};
  return bytes_.subspan(size_t(offset));
}

FilePieces::FilePieces(const InputFile& file, uint64_t start, uint64_t size)
    : DataPieces(size), file_(file), start_(start) {}

std::span<const uint8_t> FilePieces::From(uint64_t offset) {
  if (failed_ || offset >= size_) return {};
  if (pieceSize_ == 0 || offset < pieceAt_ || offset - pieceAt_ >= pieceSize_) {
    if (!buffer_) buffer_.reset(new uint8_t[kFilePieceSize]);
    const uint64_t at = offset - offset % kFilePieceSize;
    const size_t count = size_t(std::min<uint64_t>(kFilePieceSize, size_ - at));
    pieceSize_ = 0;
    if (!ReadExactly(file_, start_ + at, buffer_.get(), count)) {
      failed_ = true;
      return {};
    }
    pieceAt_ = at;
    pieceSize_ = count;
  }
  return std::span<const uint8_t>(buffer_.get(), pieceSize_).subspan(size_t(offset - pieceAt_));
}

bool ReadExactly(const InputFile& file, uint64_t offset, uint8_t* out, size_t count) {
  while (count > 0) {
    const int64_t n = file.ReadAt(offset, out, count);
    if (n <= 0) return false;
    offset += uint64_t(n);
    out += n;
    count -= size_t(n);
  }
  return true;
}

}  // namespace quarvel
