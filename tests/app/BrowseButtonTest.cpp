// The path box's browse button: its width, where its dots go, and which press and
// release make a click.
#include <gtest/gtest.h>

#include <array>

#include "app/BrowseButton.h"

using namespace quarvel;

namespace {

TEST(BrowseButtonGeometry, WidthAndDotsFollowTheButtonSize) {
  struct Case {
    int clientHeight;  // the button is as high as the text area
    int width;
    int shift;
    std::array<int32_t, 3> left;
    int top, diameter;
  };
  constexpr Case kCases[] = {
      {23, 18, 0, {5, 9, 13}, 11, 1},   // single pixels
      {23, 18, 1, {6, 10, 14}, 12, 1},  // pushed: one right and down
      {25, 20, 0, {4, 9, 14}, 11, 2},   // circles of diameter 2
      {50, 40, 0, {9, 19, 29}, 23, 4},  // a multiple of 4 wide: the middle moves left
      {38, 30, 0, {8, 15, 22}, 18, 3},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(BrowseButtonWidth(c.clientHeight), c.width) << c.clientHeight;
    const BrowseButtonDots dots = BrowseDots(c.width, c.clientHeight, c.shift);
    EXPECT_EQ(dots.left, c.left) << c.width << "x" << c.clientHeight;
    EXPECT_EQ(dots.top, c.top) << c.width << "x" << c.clientHeight;
    EXPECT_EQ(dots.diameter, c.diameter);
    EXPECT_EQ(dots.SinglePixels(), c.diameter < 2);
  }
}

TEST(BrowseButtonGeometry, TinyButtonsTakeRoomButAreNotDrawn) {
  EXPECT_EQ(BrowseButtonWidth(3), 2);
  EXPECT_EQ(BrowseButtonWidth(0), 0);
  EXPECT_EQ(BrowseButtonWidth(-4), 0);
  EXPECT_FALSE(IsBrowseButtonDrawn(2, 3));
  EXPECT_FALSE(IsBrowseButtonDrawn(3, 2));
  EXPECT_TRUE(IsBrowseButtonDrawn(3, 3));
}

TEST(BrowseButtonPress, OnlyAPressAndAReleaseOnTheButtonClick) {
  struct Case {
    bool pressOn, releaseOn, held, click;
  };
  constexpr Case kCases[] = {
      {true, true, true, true},
      {true, false, true, false},
      {false, true, false, false},
      {false, false, false, false},
  };
  for (const Case& c : kCases) {
    BrowseButtonPress press;
    EXPECT_EQ(press.Press(c.pressOn), c.held);
    EXPECT_EQ(press.IsPressed(), c.held);
    EXPECT_EQ(press.Release(c.releaseOn), c.click) << c.pressOn << c.releaseOn;
    EXPECT_FALSE(press.IsPressed());
    EXPECT_FALSE(press.Release(true)) << "a second release makes no click";
  }
  BrowseButtonPress cancelled;
  cancelled.Press(true);
  cancelled.Cancel();
  EXPECT_FALSE(cancelled.Release(true));
}

TEST(BrowseButton, F4AndAltDownOpenTheFolderPicker) {
  const struct {
    BrowseKey key;
    bool alt, opens;
  } kCases[] = {
      {BrowseKey::F4, false, true},    {BrowseKey::F4, true, false},  // Alt+F4 closes the window
      {BrowseKey::Down, true, true},   {BrowseKey::Down, false, false},
      {BrowseKey::Other, false, false}, {BrowseKey::Other, true, false},
  };
  for (const auto& c : kCases) EXPECT_EQ(OpensFolderPicker(c.key, c.alt), c.opens) << int(c.key) << c.alt;
}

}  // namespace
