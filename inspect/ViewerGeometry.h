#pragma once
// The image viewer's arithmetic: the scale and grid of a drawn image and the scroll
// bar's steps.
#include <cstdint>
#include <optional>
#include <vector>

namespace quarvel {

constexpr double kMaxImageScale = 16.0;
constexpr double kMinGridScale = 5.0;

// Where a W x H image is drawn in an area of AW x AH pixels: at the area's top-left
// corner, scaled by the smaller of AW / W and AH / H, limited to 16, rounded down to a
// whole number when above 1 and used unchanged when 1 or less (a fractional shrink).
struct ImagePlacement {
  double scale = 0;
  int32_t width = 0;   // W x scale, cut towards zero
  int32_t height = 0;  // H x scale, cut towards zero
};
// Nothing to draw (nullopt) when W or H is 0 or less.
std::optional<ImagePlacement> PlaceImage(int32_t areaWidth, int32_t areaHeight, int32_t imageWidth,
                                         int32_t imageHeight);

// The grid over a drawn image, as offsets from the image's top-left corner: one
// horizontal line per source row at i x DH / H and one vertical line per column at
// i x DW / W (cut towards zero); each line runs along the whole drawn width or height,
// and there is no line after the last row or column. Empty unless `gridOn`, the scale
// is 5 or more and W or H is above 1.
struct GridLines {
  std::vector<int32_t> rows;     // y offsets of the horizontal lines
  std::vector<int32_t> columns;  // x offsets of the vertical lines
};
GridLines ImageGridLines(bool gridOn, const ImagePlacement& placement, int32_t imageWidth,
                         int32_t imageHeight);

// The scroll bar's notifications.
enum class ScrollCode { LineLeft, LineRight, PageLeft, PageRight, ThumbPosition, LeftEnd, RightEnd, ThumbTrack, EndScroll };
constexpr int32_t kScrollPage = 5;

// The image a notification asks for, clamped to 0..imageCount-1; nullopt when the code is
// ignored (thumb track, end scroll) or the result is the image already shown. `thumb` is
// the position a ThumbPosition notification carries, taken as a signed 16-bit value.
std::optional<int32_t> ScrollTarget(ScrollCode code, int32_t currentIndex, int32_t thumb, int32_t imageCount);

}  // namespace quarvel
