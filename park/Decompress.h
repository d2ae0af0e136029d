#pragma once
// The compressed payload of an OpenRCT2 park: one gzip member or zstd frame, decoded
// piece by piece so that only what the reader keeps is held in memory.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace quarvel {

// Takes the next piece of the decoded payload.
using PayloadSink = std::function<void(std::span<const uint8_t> piece)>;

enum class DecompressResult {
  Done,       // the stream ended after exactly `expected` bytes
  Corrupt,    // the data is not a valid stream
  Truncated,  // the data ends before the stream does
  TooLong,    // the stream gives more than `expected` bytes
  TooShort,   // the stream ends before `expected` bytes
};

DecompressResult InflateGzip(std::span<const uint8_t> in, uint64_t expected, const PayloadSink& sink);
DecompressResult InflateZstd(std::span<const uint8_t> in, uint64_t expected, const PayloadSink& sink);

}  // namespace quarvel
