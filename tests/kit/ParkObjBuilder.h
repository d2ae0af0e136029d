#pragma once
// Writes OpenRCT2 object files for tests: .parkobj zips of named members, loose JSON
// files, object folders.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quarvel {

struct ZipMember {
  std::string name;
  std::vector<uint8_t> bytes;
  bool stored = false;  // stored as it is instead of deflated
};

// Writes a zip of `members` at `path`. False when it cannot be written.
bool WriteZipFile(const std::string& path, const std::vector<ZipMember>& members);

// The members of the zip at `path` in its order; empty when it cannot be read.
std::vector<ZipMember> ReadZipFile(const std::string& path);

std::vector<uint8_t> BytesOf(const std::string& text);

// A PNG of `width` x `height` pixels, 8-bit paletted (`palette` of 0x00RRGGBB colours,
// `indices` one byte a pixel) or, with an empty palette, RGBA (`rgba` four bytes a pixel).
std::vector<uint8_t> MakePng(uint32_t width, uint32_t height, const std::vector<uint32_t>& palette,
                             const std::vector<uint8_t>& pixels);

}  // namespace quarvel
