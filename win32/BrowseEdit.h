#pragma once
// The path box: an edit control with a small three-dot browse button inside its own
// border, at its right end. The button is no child window: the edit's non-client area
// grows by the button's width (WM_NCCALCSIZE), which answers HTBORDER there
// (WM_NCHITTEST), draws it (WM_NCPAINT), and takes a press on it with the mouse
// captured (WM_NCLBUTTONDOWN, WM_LBUTTONUP). A press and release on the button send
// UWM_BROWSEFOLDER to the edit's parent.
#include "win32/WinApi.h"

#include "app/BrowseButton.h"

namespace quarvel {

// Sent (not posted) to the path box's parent: wParam the edit, lParam a buffer of
// kBrowseBufferLength wide characters, all zero. The parent returns non-zero when it has
// written a folder into the buffer, which then replaces the edit's text; zero otherwise
// (it may have put the text into the box itself).
constexpr UINT UWM_BROWSEFOLDER = WM_USER + 1;
constexpr size_t kBrowseBufferLength = 261;

class CBrowseEdit {
public:
  CBrowseEdit() = default;
  ~CBrowseEdit();
  CBrowseEdit(const CBrowseEdit&) = delete;
  CBrowseEdit& operator=(const CBrowseEdit&) = delete;

  // Takes over the edit; true on success (otherwise it stays a plain edit). The frame is
  // recalculated at once, so the button shows.
  bool Attach(HWND edit);
  void Detach();

  HWND Window() const { return window_; }
  // The button's place in window coordinates (from the top-left of the edit's window
  // rectangle), as the last non-client calculation put it.
  RECT ButtonRect() const { return buttonRect_; }
  BrowseButtonState State() const { return state_; }
  bool IsPressed() const { return press_.IsPressed(); }

private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                    DWORD_PTR self);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnNcCalcSize(WPARAM wParam, LPARAM lParam);
  bool InButton(POINT screenPoint) const;
  void Draw(BrowseButtonState state);
  void Click();

  HWND window_ = nullptr;
  int width_ = -1;  // -1: the width follows the height (BrowseButtonWidth)
  RECT buttonRect_{};
  BrowseButtonState state_ = BrowseButtonState::Normal;
  BrowseButtonPress press_;
};

}  // namespace quarvel
