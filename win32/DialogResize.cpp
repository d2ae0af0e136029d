#include "win32/DialogResize.h"

#include "win32/DialogBase.h"

namespace quarvel {

namespace {

// The size grip's identifier: far from the templates' control identifiers.
constexpr int kSizeGripId = 0xE800;

// One edge pair along an axis for a change of `delta`.
void Follows(Follow follow, LONG& low, LONG& high, int delta) {
  switch (follow) {
    case Follow::Stays: break;
    case Follow::Moves: low += delta; high += delta; break;
    case Follow::Stretches: high += delta; break;
  }
}

}  // namespace

RECT ChildRect(HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

RECT DialogUnitsToPixels(HWND dialog, int x, int y, int width, int height) {
  // Place and size each on their own, as the system does for a template's controls.
  RECT units{x, y, width, height};
  MapDialogRect(dialog, &units);
  return RECT{units.left, units.top, units.left + units.right, units.top + units.bottom};
}

void CDialogResize::Init(HWND dialog, std::initializer_list<ResizeRule> rules, bool sizeGrip) {
  dialog_ = dialog;
  placed_.clear();
  RECT client{}, frame{};
  GetClientRect(dialog, &client);
  GetWindowRect(dialog, &frame);
  firstClient_ = {client.right - client.left, client.bottom - client.top};
  minimum_ = {frame.right - frame.left, frame.bottom - frame.top};
  SetWindowLongPtrW(dialog, GWL_STYLE, GetWindowLongPtrW(dialog, GWL_STYLE) | WS_CLIPCHILDREN);

  for (const ResizeRule& rule : rules) {
    HWND control = ChildWithId(dialog, rule.id);
    if (control != nullptr) placed_.push_back({control, rule.horizontal, rule.vertical, ChildRect(control)});
  }
  if (sizeGrip) {
    // The system puts a grip of its standard size into the bottom-right corner of the
    // rectangle it is given.
    grip_ = CreateWindowExW(0, L"SCROLLBAR", nullptr,
                            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBS_SIZEBOX | SBS_SIZEGRIP |
                                SBS_SIZEBOXBOTTOMRIGHTALIGN,
                            client.left, client.top, client.right - client.left, client.bottom - client.top, dialog,
                            reinterpret_cast<HMENU>(INT_PTR(kSizeGripId)), GetModuleHandleW(nullptr), nullptr);
    if (grip_ != nullptr) {
      SetWindowPos(grip_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      placed_.push_back({grip_, Follow::Moves, Follow::Moves, ChildRect(grip_)});
    }
  }
}

void CDialogResize::OnSize(WPARAM sizeType) {
  if (dialog_ == nullptr || sizeType == SIZE_MINIMIZED) return;
  RECT client{};
  GetClientRect(dialog_, &client);
  const int dx = (client.right - client.left) - firstClient_.cx;
  const int dy = (client.bottom - client.top) - firstClient_.cy;
  if (grip_ != nullptr) ShowWindow(grip_, sizeType == SIZE_MAXIMIZED ? SW_HIDE : SW_SHOWNA);

  HDWP moves = BeginDeferWindowPos(int(placed_.size()));
  for (const Placed& p : placed_) {
    RECT rect = p.rect;
    Follows(p.horizontal, rect.left, rect.right, dx);
    Follows(p.vertical, rect.top, rect.bottom, dy);
    const int width = rect.right > rect.left ? rect.right - rect.left : 0;
    const int height = rect.bottom > rect.top ? rect.bottom - rect.top : 0;
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (moves != nullptr)
      moves = DeferWindowPos(moves, p.control, nullptr, rect.left, rect.top, width, height, flags);
    else
      SetWindowPos(p.control, nullptr, rect.left, rect.top, width, height, flags);
  }
  if (moves != nullptr) EndDeferWindowPos(moves);
}

void CDialogResize::OnGetMinMaxInfo(MINMAXINFO& info) const {
  if (dialog_ == nullptr) return;
  info.ptMinTrackSize.x = minimum_.cx;
  info.ptMinTrackSize.y = minimum_.cy;
}

}  // namespace quarvel
