#pragma once
// Resizable dialogs: a resize map that says how each control follows the window's size,
// a size grip, the smallest size the window may take, and dialog units in pixels.
#include <initializer_list>
#include <vector>

#include "win32/WinApi.h"

namespace quarvel {

// How a control follows a change of the window's client size along one axis.
enum class Follow {
  Stays,      // keeps its place and size
  Moves,      // moves with the right or bottom edge
  Stretches,  // keeps its place and grows with the window
};

struct ResizeRule {
  int id;  // the control's identifier (-1 for the one control without its own)
  Follow horizontal;
  Follow vertical;
};

class CDialogResize {
public:
  // Takes the controls' places now as the layout of the window's present client size,
  // and the window's present size as the smallest it may be made. With `sizeGrip`, puts
  // a size grip into the bottom-right corner, moving with it. Gives the window the
  // clip-children style. Controls that are missing are left out.
  void Init(HWND dialog, std::initializer_list<ResizeRule> rules, bool sizeGrip);

  // WM_SIZE: lays the controls out again for the client size now (the grip is hidden
  // while the window is maximised).
  void OnSize(WPARAM sizeType);
  // WM_GETMINMAXINFO: the smallest tracking size.
  void OnGetMinMaxInfo(MINMAXINFO& info) const;

  HWND SizeGrip() const { return grip_; }
  SIZE MinimumSize() const { return minimum_; }

private:
  struct Placed {
    HWND control;
    Follow horizontal, vertical;
    RECT rect;  // in client coordinates, at the first client size
  };

  HWND dialog_ = nullptr;
  HWND grip_ = nullptr;
  SIZE firstClient_{};
  SIZE minimum_{};
  std::vector<Placed> placed_;
};

// Where a control stands in its parent's client coordinates.
RECT ChildRect(HWND control);

// A control's place and size in dialog units of `dialog` (its font's base units) in
// pixels, as the system converts a template's control.
RECT DialogUnitsToPixels(HWND dialog, int x, int y, int width, int height);

}  // namespace quarvel
