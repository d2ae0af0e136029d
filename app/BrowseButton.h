#pragma once
// The path box's browse button, whatever draws it: its width at the right end of the
// box's text area, the three dots on it, and when a press and a release on it make a
// click.
#include <array>
#include <cstdint>

namespace quarvel {

// How the button looks.
enum class BrowseButtonState { Normal = 1, Pushed = 2, Disabled = 4 };

// The button's width in a text area `clientHeight` pixels high: (h * 8) / 10. The text
// area loses that much at its right end.
int32_t BrowseButtonWidth(int32_t clientHeight);

// A button narrower or lower than 3 pixels is not drawn (it still takes its room and
// still reacts to clicks).
bool IsBrowseButtonDrawn(int32_t width, int32_t height);

// The three dots of a button `width` x `height`, drawn with `shift` (0, or 1 to the
// right and down for the pushed look and the engraved highlight): with q = w / 4,
// d = w / 10 and m = w / 2 (less 1 when w is a multiple of 4), the dots' left edges are
// at m - q + s, m + s and m + q + s and their top at h / 2 - d / 2 + s. Dots of diameter
// 2 or more are filled circles in the d x d square from (x, y); smaller ones are single
// pixels at (x, y).
struct BrowseButtonDots {
  std::array<int32_t, 3> left{};
  int32_t top = 0;
  int32_t diameter = 0;
  bool SinglePixels() const { return diameter < 2; }
};
BrowseButtonDots BrowseDots(int32_t width, int32_t height, int32_t shift);

// The keys that open the folder picker from the path box, as they open a combo box's
// list: F4 (without Alt: Alt+F4 closes the window) and Alt+Down.
enum class BrowseKey { F4, Down, Other };
constexpr bool OpensFolderPicker(BrowseKey key, bool alt) {
  return (key == BrowseKey::F4 && !alt) || (key == BrowseKey::Down && alt);
}

// A press on the button starts a click; only the place of the release decides whether it
// happens. Moving the pointer meanwhile changes nothing.
class BrowseButtonPress {
public:
  // A press of the left button, on the button or elsewhere. True when it is held now (the
  // button is drawn Pushed and the pointer captured).
  bool Press(bool onButton);
  // The release that follows, on the button or elsewhere. True when it makes the click.
  // The button is drawn Normal again after a held press, wherever it is released.
  bool Release(bool onButton);
  // The press ends without a click (the capture was lost, the box disabled).
  void Cancel() { pressed_ = false; }
  bool IsPressed() const { return pressed_; }

private:
  bool pressed_ = false;
};

}  // namespace quarvel
