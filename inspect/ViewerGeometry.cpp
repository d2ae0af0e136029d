#include "inspect/ViewerGeometry.h"

#include <algorithm>

namespace quarvel {

std::optional<ImagePlacement> PlaceImage(int32_t areaWidth, int32_t areaHeight, int32_t imageWidth,
                                         int32_t imageHeight) {
  if (imageWidth <= 0 || imageHeight <= 0) return std::nullopt;
  double scale = std::min(double(areaWidth) / imageWidth, double(areaHeight) / imageHeight);
  if (scale > kMaxImageScale)
    scale = kMaxImageScale;
  else if (scale > 1.0)
    scale = double(int64_t(scale));
  ImagePlacement p;
  p.scale = scale;
  p.width = int32_t(imageWidth * scale);
  p.height = int32_t(imageHeight * scale);
  return p;
}

GridLines ImageGridLines(bool gridOn, const ImagePlacement& placement, int32_t imageWidth,
                         int32_t imageHeight) {
  GridLines lines;
  if (!gridOn || placement.scale < kMinGridScale || imageWidth <= 0 || imageHeight <= 0) return lines;
  if (imageWidth <= 1 && imageHeight <= 1) return lines;
  lines.rows.reserve(size_t(imageHeight));
  for (int32_t i = 0; i < imageHeight; ++i)
    lines.rows.push_back(int32_t(int64_t(i) * placement.height / imageHeight));
  lines.columns.reserve(size_t(imageWidth));
  for (int32_t i = 0; i < imageWidth; ++i)
    lines.columns.push_back(int32_t(int64_t(i) * placement.width / imageWidth));
  return lines;
}

std::optional<int32_t> ScrollTarget(ScrollCode code, int32_t currentIndex, int32_t thumb, int32_t imageCount) {
  int64_t target = 0;
  switch (code) {
    case ScrollCode::LineLeft: target = int64_t(currentIndex) - 1; break;
    case ScrollCode::LineRight: target = int64_t(currentIndex) + 1; break;
    case ScrollCode::PageLeft: target = int64_t(currentIndex) - kScrollPage; break;
    case ScrollCode::PageRight: target = int64_t(currentIndex) + kScrollPage; break;
    case ScrollCode::ThumbPosition: target = int16_t(thumb); break;
    case ScrollCode::LeftEnd: target = 0; break;
    case ScrollCode::RightEnd: target = int64_t(imageCount) - 1; break;
    case ScrollCode::ThumbTrack:
    case ScrollCode::EndScroll: return std::nullopt;
  }
  target = std::min<int64_t>(target, int64_t(imageCount) - 1);
  target = std::max<int64_t>(target, 0);
  if (target == currentIndex) return std::nullopt;
  return int32_t(target);
}

}  // namespace quarvel
