#pragma once
// Rendering the images of a loaded image buffer, as the viewer does, with the checks both
// image targets share.
#include <cstdint>

namespace quarvel {
class ImageBuffer;
}  // namespace quarvel

using namespace quarvel;

// The first and last few images are drawn (a damaged directory may claim thousands of
// images of the largest size a bitmap may have), and the indexes just outside the count.
// Of the images whose bitmap would be larger than kLargeBitmap bytes only the first is
// drawn, and only for one buffer size in 16: each costs the making and filling of up to
// 64 MiB, where a real image takes a few hundred KiB at most.
constexpr int32_t kRenderedAtEachEnd = 8;
constexpr uint64_t kLargeBitmap = 1u << 20;

// Renders the chosen images of `buffer` with the entry's `imageCount` and checks each
// result: a rendered bitmap has the entry's size (negative sizes counting as 0) and the
// packed layout of its header; a refused index leaves no problem behind.
void RenderImages(const ImageBuffer& buffer, int32_t imageCount);
