#pragma once
// A PNG image of an OpenRCT2 object, decoded as the engine decodes it on load, into the
// game's palette indices (index 0 transparent).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quarvel {

// The most pixels one image file may have to be decoded (16 MiB of indices; a 4096 x
// 4096 sheet), and the most pixels of all an object's image files.
constexpr uint64_t kMaxPngPixels = 16ull << 20;
constexpr uint64_t kMaxObjectPngPixels = 64ull << 20;

struct PngPixels {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> indices;   // width x height, top row first
  std::vector<bool> outside;      // where a colour is not in the palette (empty: none)
  bool fullColourKept = false;    // "keep" on an image without a palette: garbage indices
};

enum class PngDecode {
  Decoded,
  NotPng,       // not a PNG, or a damaged one: `error` says what libpng found
  TooLarge,     // more than kMaxPngPixels pixels: not decoded
};

// With `keep` each decoded 8-bit value is the palette index as it stands; otherwise
// colours are matched exactly against the game palette (alpha below 128, and colours not
// in it, transparent).
PngDecode DecodeObjectPng(std::span<const uint8_t> bytes, bool keep, PngPixels& out, std::string& error);

}  // namespace quarvel
