#include "openrct2/PngImage.h"

namespace quarvel {

// A build without libpng reads no PNG images at all.
bool PngImagesReadable() { return false; }

PngDecode DecodeObjectPng(std::span<const uint8_t>, bool, PngPixels& out, std::string& error) {
  out = PngPixels{};
  error = "this build of Quarvel reads no PNG images";
  return PngDecode::Unavailable;
}

}  // namespace quarvel
