#pragma once
// The 256 colours (0x00RRGGBB) OpenRCT2 matches the pixels of an object's PNG images
// against, by palette index: the game's palette as the engine's own palette exports
// carry it, which differs from the viewer's in indices 1 to 9 (near black, 0x010101 to
// 0x090909), 230 to 239 (the water colours) and 243 to 254 (the orange remap range).
#include <cstdint>

namespace quarvel {

extern const uint32_t PngImportPalette[256];

}  // namespace quarvel
