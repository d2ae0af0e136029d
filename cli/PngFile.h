#pragma once
// A bitmap as a PNG file's bytes.
#include <cstdint>
#include <vector>

#include "inspect/ImageDib.h"

namespace quarvel {

// Encodes the bitmap as an 8-bit RGB PNG, top row first, with libpng's default
// compression and filters, into `png` (cleared first; its memory is reused). False when
// libpng fails or memory runs out; `png` is then empty.
bool EncodePng(const CImageDib& dib, std::vector<uint8_t>& png);

}  // namespace quarvel
