#pragma once
// Writing a bitmap as a PNG file.
#include <filesystem>

#include "inspect/ImageDib.h"

namespace quarvel {

// Writes the bitmap as an 8-bit RGB PNG, top row first. False on any failure; a file
// left half-written is removed.
bool WritePng(const std::filesystem::path& path, const CImageDib& dib);

}  // namespace quarvel
