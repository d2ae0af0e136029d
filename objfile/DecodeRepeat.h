#pragma once
// The second pass of RleRepeat decoding. Used by Decode.cpp.
#include <cstddef>
#include <cstdint>

namespace quarvel {

// Bytes that the repeat pass may write past the end of its result (scratch).
constexpr size_t kRepeatPassSlack = 16;

// Decodes the repeat codes `codes` (the run-length output, `size` bytes) into `work`,
// which holds kDecodeLimit + kRepeatPassSlack bytes; a result of exactly kDecodeLimit
// bytes is accepted. False on any failure.
bool DecodeRepeatPass(const uint8_t* codes, size_t size, uint8_t* work, size_t& produced);

}  // namespace quarvel
