#include "app/BrowseButton.h"

namespace quarvel {

int32_t BrowseButtonWidth(int32_t clientHeight) { return clientHeight > 0 ? clientHeight * 8 / 10 : 0; }

bool IsBrowseButtonDrawn(int32_t width, int32_t height) { return width >= 3 && height >= 3; }

BrowseButtonDots BrowseDots(int32_t width, int32_t height, int32_t shift) {
  BrowseButtonDots dots;
  const int32_t q = width / 4;
  const int32_t m = width / 2 - (width % 4 == 0 ? 1 : 0);
  dots.diameter = width / 10;
  dots.left = {m - q + shift, m + shift, m + q + shift};
  dots.top = height / 2 - dots.diameter / 2 + shift;
  return dots;
}

bool BrowseButtonPress::Press(bool onButton) {
  pressed_ = onButton;
  return pressed_;
}

bool BrowseButtonPress::Release(bool onButton) {
  const bool click = pressed_ && onButton;
  pressed_ = false;
  return click;
}

}  // namespace quarvel
