#include "ImageChecks.h"

#include <algorithm>
#include <optional>

#include "FuzzSupport.h"
#include "inspect/ImageDib.h"
#include "objfile/ObjectLayout.h"
#include "inspect/Sprite.h"
#include "objfile/ObjectFile.h"

using namespace quarvel;

namespace {

void RenderOne(const ImageBuffer& buffer, int32_t imageCount, int32_t index, CImageDib& dib) {
  std::optional<ImageProblem> problem;
  const bool rendered = RenderImage(buffer, imageCount, index, dib, problem);
  const bool outside = index < 0 || index >= imageCount || buffer.Size() < kMinImageDirectorySize;
  if (outside) {
    FuzzCheck(!rendered && !problem, "an index outside the count is refused silently");
    return;
  }
  FuzzCheck(!(rendered && problem), "a rendered image carries no problem");
  if (problem) FuzzCheck(!problem->Message().empty(), "a problem has a message");
  if (!rendered) return;
  const std::span<const uint8_t> bytes = buffer.Bytes();
  const size_t at = kImageDirectoryHeaderSize + size_t(kImageEntrySize) * size_t(index);
  const int16_t width = int16_t(ReadU16(bytes, at + 4));
  const int16_t height = int16_t(ReadU16(bytes, at + 6));
  FuzzCheck(dib.Width() == std::max<int32_t>(width, 0) && dib.Height() == std::max<int32_t>(height, 0),
            "the bitmap has the entry's size");
  FuzzCheck(dib.Packed().size() == kDibHeaderSize + size_t(dib.Stride()) * size_t(dib.Height()),
            "the packed bitmap is its header and its rows");
  FuzzCheck(dib.Stride() % 4 == 0 && dib.Stride() >= 3 * uint32_t(dib.Width()),
            "rows are 3 bytes a pixel, rounded to 4");
}

// Whether image `index` would need a bitmap above kLargeBitmap bytes.
bool IsLarge(const ImageBuffer& buffer, int32_t index) {
  const std::span<const uint8_t> bytes = buffer.Bytes();
  const size_t at = kImageDirectoryHeaderSize + size_t(kImageEntrySize) * size_t(index);
  if (index < 0 || at + kImageEntrySize > bytes.size()) return false;
  const int16_t width = int16_t(ReadU16(bytes, at + 4));
  const int16_t height = int16_t(ReadU16(bytes, at + 6));
  return uint64_t(DibStride(std::max<int32_t>(width, 0))) * uint64_t(std::max<int32_t>(height, 0)) > kLargeBitmap;
}

}  // namespace

void RenderImages(const ImageBuffer& buffer, int32_t imageCount) {
  CImageDib dib;
  const int32_t count = std::max(imageCount, 0);
  bool largeDone = buffer.Size() % 16 != 0;
  for (int32_t index = -1; index < count + 1; ++index) {
    if (index >= kRenderedAtEachEnd && index < count - kRenderedAtEachEnd) index = count - kRenderedAtEachEnd;
    if (IsLarge(buffer, index)) {
      if (largeDone) continue;
      largeDone = true;
    }
    RenderOne(buffer, imageCount, index, dib);
  }
}
