#pragma once
// Test kit: encodes data chunks in all four encodings (the program itself only decodes).
#include <cstdint>
#include <span>
#include <vector>

namespace quarvel {

// Rle: runs of 2 to 127 equal bytes become run codes, everything else literals of up to
// 128 bytes. Decodes back to `data` exactly.
std::vector<uint8_t> EncodeRle(std::span<const uint8_t> data);

// The second-pass codes of RleRepeat (repeats of 1 to 8 bytes from 1 to 32 bytes back,
// 0xFF literals), before the Rle pass. EncodeRleRepeat is EncodeRle over this.
std::vector<uint8_t> EncodeRepeatPass(std::span<const uint8_t> data);
std::vector<uint8_t> EncodeRleRepeat(std::span<const uint8_t> data);

// Rotate: byte i rotated left by 1, 3, 5, 7, 1, ... bits.
std::vector<uint8_t> EncodeRotate(std::span<const uint8_t> data);

// Any of the four by its encoding byte (0 to 3); any other byte gives the data unchanged.
std::vector<uint8_t> EncodeChunk(uint8_t encoding, std::span<const uint8_t> data);

}  // namespace quarvel
