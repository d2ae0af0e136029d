// RenderImage and both image decoders on any image buffer: the input is the buffer as
// LoadImageData leaves it (the image directory, then the image data). The entry's image
// count is the directory's own, kept within what the layout walk accepts, except that
// the file may have changed since it was checked: when the input's length is odd, the
// entry claims one image more than the directory holds.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "ImageChecks.h"
#include "objfile/ObjectLayout.h"
#include "inspect/Sprite.h"
#include "objfile/ObjectFile.h"

using namespace quarvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ImageBuffer buffer;
  buffer.Storage().assign(data, data + size);
  const uint32_t count = size >= 4 ? ReadU32(buffer.Bytes(), 0) : 1;
  int32_t imageCount = int32_t(std::clamp<uint32_t>(count, 1, kMaxImageCount - 1));
  if (size % 2 == 1 && imageCount < kMaxImageCount - 1) ++imageCount;
  RenderImages(buffer, imageCount);
  return 0;
}
