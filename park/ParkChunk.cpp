#include "park/ParkChunk.h"

#include <cstring>

#include "objfile/ObjectFile.h"

namespace quarvel {

namespace {

// Run-length codes: 0x00-0x7F copy the next code + 1 bytes, 0x80-0xFF repeat the next
// byte 257 - code times.
bool UndoRunLength(std::span<const uint8_t> in, std::vector<uint8_t>& out) {
  out.clear();
  size_t at = 0;
  while (at < in.size()) {
    const uint8_t code = in[at++];
    if (code < 0x80) {
      const size_t count = size_t(code) + 1;
      if (in.size() - at < count || out.size() + count > kParkChunkLimit) return false;
      out.insert(out.end(), in.begin() + std::ptrdiff_t(at), in.begin() + std::ptrdiff_t(at + count));
      at += count;
    } else {
      const size_t count = 257 - size_t(code);
      if (at >= in.size() || out.size() + count > kParkChunkLimit) return false;
      out.insert(out.end(), count, in[at++]);
    }
  }
  return true;
}

// The second pass of encoding 2: 0xFF then a byte as it is; any other code b copies
// (b & 7) + 1 bytes from 32 - (b >> 3) bytes back, one at a time (so a copy may repeat
// what it has just written).
bool UndoRepeats(std::span<const uint8_t> in, std::vector<uint8_t>& out) {
  out.clear();
  size_t at = 0;
  while (at < in.size()) {
    const uint8_t code = in[at++];
    if (code == 0xFF) {
      if (at >= in.size() || out.size() >= kParkChunkLimit) return false;
      out.push_back(in[at++]);
      continue;
    }
    const size_t count = size_t(code & 7) + 1;
    const size_t distance = 32 - size_t(code >> 3);
    if (out.size() < distance || out.size() + count > kParkChunkLimit) return false;
    for (size_t i = 0; i < count; ++i) {
      const uint8_t byte = out[out.size() - distance];
      out.push_back(byte);
    }
  }
  return true;
}

}  // namespace

ChunkProblem ReadStoredChunk(std::span<const uint8_t> file, size_t at, StoredChunk& chunk) {
  if (at > file.size() || file.size() - at < kParkChunkHeaderSize) return ChunkProblem::PastEnd;
  chunk.encoding = file[at];
  chunk.length = ReadU32(file, at + 1);
  chunk.dataAt = at + kParkChunkHeaderSize;
  if (chunk.encoding > Rotate) return ChunkProblem::BadEncoding;
  if (chunk.length >= kParkChunkLimit) return ChunkProblem::TooLong;
  if (file.size() - chunk.dataAt < chunk.length) return ChunkProblem::PastEnd;
  return ChunkProblem::None;
}

bool DecodeParkRle(std::span<const uint8_t> stored, std::vector<uint8_t>& out) {
  return UndoRunLength(stored, out) && !out.empty();
}

bool DecodeParkChunk(uint8_t encoding, std::span<const uint8_t> stored, std::vector<uint8_t>& out) {
  out.clear();
  if (stored.empty() || stored.size() > kParkChunkLimit) return false;
  switch (encoding) {
    case Uncompressed:
      out.assign(stored.begin(), stored.end());
      return true;
    case Rle:
      return DecodeParkRle(stored, out);
    case RleRepeat: {
      std::vector<uint8_t> codes;
      return UndoRunLength(stored, codes) && UndoRepeats(codes, out) && !out.empty();
    }
    case Rotate:
      out.resize(stored.size());
      for (size_t i = 0; i < stored.size(); ++i) {
        const unsigned shift = unsigned(1 + 2 * (i % 4));
        out[i] = uint8_t((stored[i] >> shift) | (stored[i] << (8 - shift)));
      }
      return true;
    default:
      return false;
  }
}

uint32_t ParkByteSum(std::span<const uint8_t> bytes) {
  uint32_t sum = 0;
  for (uint8_t b : bytes) sum += b;
  return sum;
}

uint32_t TrackDesignSum(std::span<const uint8_t> encoded) {
  uint32_t c = 0;
  for (uint8_t b : encoded) {
    c = (c & 0xFFFFFF00u) | ((c + b) & 0xFFu);
    c = (c << 3) | (c >> 29);
  }
  return c;
}

}  // namespace quarvel
