#pragma once
// The chunks of saved games, scenarios and track designs, and their checksums.
//
// A park chunk is a 5-byte header (encoding, stored length) and the stored bytes, in the
// same four encodings as an object file's chunk, with the rules the game applies to park
// files rather than to object files: a run code may be anything from 0x80 (129 copies)
// to 0xFF (2 copies), and a chunk may decode to as much as kParkChunkLimit bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quarvel {

// The stored length stays below this; the decoded data does not exceed it.
constexpr uint32_t kParkChunkLimit = 16u * 1024 * 1024;
constexpr size_t kParkChunkHeaderSize = 5;

// One chunk as it lies in the file.
struct StoredChunk {
  uint8_t encoding = 0;
  uint32_t length = 0;
  size_t dataAt = 0;  // where the stored bytes begin in the file
};

enum class ChunkProblem {
  None,
  PastEnd,      // the header or the stored bytes run past the end of the file
  BadEncoding,  // an encoding above 3
  TooLong,      // a stored length of kParkChunkLimit or more
};

// Reads the chunk header at `at` and checks that the chunk lies within `file`.
ChunkProblem ReadStoredChunk(std::span<const uint8_t> file, size_t at, StoredChunk& chunk);

// Decodes a chunk (encoding 0 to 3) into `out`, replacing its contents. False when the
// data does not decode, decodes to nothing or to more than kParkChunkLimit bytes.
bool DecodeParkChunk(uint8_t encoding, std::span<const uint8_t> stored, std::vector<uint8_t>& out);

// The run-length decoding alone (a track design's body), with the same limit.
bool DecodeParkRle(std::span<const uint8_t> stored, std::vector<uint8_t>& out);

// The saved game's and scenario's checksum: the sum of the bytes, modulo 2^32.
uint32_t ParkByteSum(std::span<const uint8_t> bytes);

// A track design's checksum before its constant is taken off: each byte added to the low
// byte only, then the whole rotated left by 3.
uint32_t TrackDesignSum(std::span<const uint8_t> encoded);

}  // namespace quarvel
