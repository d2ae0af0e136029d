// The image viewer without windows: scale and grid of the drawn image, the scroll bar's
// steps, and the viewer's state over real object files.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "inspect/ViewerGeometry.h"

using namespace quarvel;

namespace {

std::vector<int32_t> Steps(int32_t count, int32_t step) {
  std::vector<int32_t> out;
  for (int32_t i = 0; i < count; ++i) out.push_back(i * step);
  return out;
}

}  // namespace

TEST(PlaceImage, EnlargesByWholeFactorsUpTo16AndShrinksByFractions) {
  struct ScaleCase { int areaW, areaH, w, h; double scale; int drawnW, drawnH; };
  const ScaleCase cases[] = {
      {75, 64, 10, 10, 6.0, 60, 60},      // min(7.5, 6.4) rounded down
      {100, 100, 40, 30, 2.0, 80, 60},    // 2.5 rounded down
      {200, 100, 2, 1, 16.0, 32, 16},     // 100 limited to 16
      {150, 150, 300, 150, 0.5, 150, 75}, // shrunk to fit
      {100, 100, 100, 100, 1.0, 100, 100},
      {99, 300, 100, 10, 0.99, 99, 9},    // 9.9 cut towards zero
      {170, 170, 10, 10, 16.0, 160, 160}, // 17 limited to 16
      {165, 165, 10, 10, 16.0, 160, 160}, // 16.5 limited to 16
      {0, 50, 10, 10, 0.0, 0, 0},         // an area without width draws nothing visible
  };
  for (const ScaleCase& c : cases) {
    const auto p = PlaceImage(c.areaW, c.areaH, c.w, c.h);
    ASSERT_TRUE(p) << c.w << "x" << c.h << " in " << c.areaW << "x" << c.areaH;
    EXPECT_DOUBLE_EQ(p->scale, c.scale) << c.w << "x" << c.h << " in " << c.areaW << "x" << c.areaH;
    EXPECT_EQ(p->width, c.drawnW) << c.w << "x" << c.h << " in " << c.areaW << "x" << c.areaH;
    EXPECT_EQ(p->height, c.drawnH) << c.w << "x" << c.h << " in " << c.areaW << "x" << c.areaH;
  }
  EXPECT_FALSE(PlaceImage(100, 100, 0, 5));
  EXPECT_FALSE(PlaceImage(100, 100, 5, 0));
  EXPECT_FALSE(PlaceImage(100, 100, -1, 5));
}

TEST(ImageGridLines, LieOnTheFirstPixelOfEveryEnlargedRowAndColumn) {
  struct GridCase {
    const char* what;
    bool gridOn;
    int areaW, areaH, w, h;
    std::vector<int32_t> rows, columns;
  };
  const GridCase cases[] = {
      {"10x10 at 6", true, 75, 64, 10, 10, Steps(10, 6), Steps(10, 6)},
      {"2x1 at 16", true, 200, 100, 2, 1, {0}, {0, 16}},
      {"1x5 at 5", true, 5, 100, 1, 5, Steps(5, 5), {0}},
      {"3x2 at exactly 5", true, 15, 10, 3, 2, {0, 5}, {0, 5, 10}},
      {"10x10 at 4: too small for a grid", true, 49, 49, 10, 10, {}, {}},
      {"40x30 at 2", true, 100, 100, 40, 30, {}, {}},
      {"300x150 shrunk", true, 150, 150, 300, 150, {}, {}},
      {"1x1 at 16: a single pixel has no grid", true, 100, 100, 1, 1, {}, {}},
      {"10x10 at 6 with the grid off", false, 75, 64, 10, 10, {}, {}},
  };
  for (const GridCase& c : cases) {
    const auto p = PlaceImage(c.areaW, c.areaH, c.w, c.h);
    ASSERT_TRUE(p) << c.what;
    const GridLines lines = ImageGridLines(c.gridOn, *p, c.w, c.h);
    EXPECT_EQ(lines.rows, c.rows) << c.what;
    EXPECT_EQ(lines.columns, c.columns) << c.what;
  }
}

TEST(ScrollTarget, StepsThroughTheImagesAndClamps) {
  using enum ScrollCode;
  struct ScrollCase { ScrollCode code; int32_t current, thumb, count; std::optional<int32_t> target; };
  const ScrollCase cases[] = {
      {LineRight, 0, 0, 3, 1},
      {LineRight, 2, 0, 3, std::nullopt},   // already the last
      {LineLeft, 1, 0, 3, 0},
      {LineLeft, 0, 0, 3, std::nullopt},    // already the first
      {PageRight, 0, 0, 3, 2},              // +5 clamped to the last
      {PageRight, 1, 0, 20, 6},
      {PageLeft, 1, 0, 3, 0},               // -5 clamped to the first
      {PageLeft, 12, 0, 20, 7},
      {LeftEnd, 2, 0, 3, 0},
      {RightEnd, 0, 0, 3, 2},
      {RightEnd, 2, 0, 3, std::nullopt},
      {ThumbPosition, 0, 1, 3, 1},
      {ThumbPosition, 0, 9, 3, 2},
      {ThumbPosition, 2, 0xFFFF, 3, 0},     // a signed 16-bit -1, clamped to 0
      {ThumbTrack, 0, 2, 3, std::nullopt},  // dragging changes nothing
      {EndScroll, 0, 2, 3, std::nullopt},
      {LineRight, -1, 0, 3, 0},             // nothing shown yet
      {LineLeft, -1, 0, 3, 0},
  };
  for (const ScrollCase& c : cases)
    EXPECT_EQ(ScrollTarget(c.code, c.current, c.thumb, c.count), c.target)
        << "code " << int(c.code) << " from " << c.current << " thumb " << c.thumb << " of " << c.count;
}
