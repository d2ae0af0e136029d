#include "win32/BrowseEdit.h"

#include <windowsx.h>

#include <utility>

#include "win32/GdiObjects.h"
#include "win32/MemorySurface.h"

namespace quarvel {

namespace {

constexpr UINT_PTR kSubclassId = 1;

void NormalizeRect(RECT& rect) {
  if (rect.left > rect.right) std::swap(rect.left, rect.right);
  if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
}

// The three dots in `colour`, `shift` pixels right and down, on a button whose top-left
// corner is at `origin`.
void DrawDots(HDC dc, POINT origin, int width, int height, int shift, COLORREF colour) {
  const BrowseButtonDots dots = BrowseDots(width, height, shift);
  const CPenHandle pen(CreatePen(PS_SOLID, 1, colour));
  const CGdiObject<HBRUSH> brush(CreateSolidBrush(colour));
  const CSelectObject usePen(dc, pen.Get()), useBrush(dc, brush.Get());
  const int y = origin.y + dots.top;
  for (const int32_t left : dots.left) {
    const int x = origin.x + left;
    if (dots.SinglePixels()) {
      SetPixel(dc, x, y, colour);
    } else {
      Ellipse(dc, x, y, x + dots.diameter, y + dots.diameter);
    }
  }
}

}  // namespace

CBrowseEdit::~CBrowseEdit() { Detach(); }

bool CBrowseEdit::Attach(HWND edit) {
  if (edit == nullptr || window_ != nullptr) return false;
  if (!SetWindowSubclass(edit, &CBrowseEdit::Procedure, kSubclassId, reinterpret_cast<DWORD_PTR>(this))) return false;
  window_ = edit;
  // The system calculates the non-client area again: the button takes its room.
  SetWindowPos(edit, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return true;
}

void CBrowseEdit::Detach() {
  if (window_ == nullptr) return;
  RemoveWindowSubclass(window_, &CBrowseEdit::Procedure, kSubclassId);
  window_ = nullptr;
}

LRESULT CALLBACK CBrowseEdit::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR self) {
  auto* edit = reinterpret_cast<CBrowseEdit*>(self);
  if (message == WM_NCDESTROY) {
    edit->Detach();
    return DefSubclassProc(window, message, wParam, lParam);
  }
  return edit->OnMessage(message, wParam, lParam);
}

LRESULT CBrowseEdit::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = window_;
  switch (message) {
    case WM_NCCALCSIZE:
      return OnNcCalcSize(wParam, lParam);
    case WM_NCHITTEST: {
      const LRESULT hit = DefSubclassProc(window, message, wParam, lParam);
      if (hit != HTNOWHERE) return hit;
      return InButton(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) ? HTBORDER : HTNOWHERE;
    }
    case WM_NCPAINT:
      DefSubclassProc(window, message, wParam, lParam);
      Draw(press_.IsPressed() ? BrowseButtonState::Pushed : BrowseButtonState::Normal);
      return 0;
    case WM_NCLBUTTONDOWN:
      DefSubclassProc(window, message, wParam, lParam);
      if (press_.Press(InButton(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))) {
        SetFocus(window);
        SetCapture(window);
        Draw(BrowseButtonState::Pushed);
      }
      return 0;
    case WM_LBUTTONUP: {
      DefSubclassProc(window, message, wParam, lParam);
      if (!press_.IsPressed()) return 0;
      POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(window, &point);
      // Decided before the capture goes, which tells the edit that the press is over.
      const bool click = press_.Release(InButton(point));
      ReleaseCapture();
      if (state_ != BrowseButtonState::Normal) Draw(BrowseButtonState::Normal);
      if (click) Click();
      return 0;
    }
    case WM_CAPTURECHANGED:
      // The capture went elsewhere while the button was held: no click.
      if (press_.IsPressed()) {
        press_.Cancel();
        Draw(BrowseButtonState::Normal);
      }
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      // F4 and Alt+Down choose a folder, as they open a combo box's list; bit 29 of lParam
      // is the Alt key.
      const BrowseKey key = wParam == VK_F4 ? BrowseKey::F4 : wParam == VK_DOWN ? BrowseKey::Down : BrowseKey::Other;
      if (OpensFolderPicker(key, (lParam & (LPARAM(1) << 29)) != 0)) {
        Click();
        return 0;
      }
      break;
    }
    case WM_ENABLE:
      press_.Cancel();
      DefSubclassProc(window, message, wParam, lParam);
      Draw(BrowseButtonState::Normal);
      return 0;
    default:
      break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CBrowseEdit::OnNcCalcSize(WPARAM wParam, LPARAM lParam) {
  // Where the window will be: the button is kept relative to its top-left corner.
  auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
  RECT* client = wParam ? &params->rgrc[0] : reinterpret_cast<RECT*>(lParam);
  const RECT windowRect = *client;
  DefSubclassProc(window_, WM_NCCALCSIZE, wParam, lParam);
  const int width = width_ >= 0 ? width_ : BrowseButtonWidth(client->bottom - client->top);
  RECT button{client->right - width, client->top, client->right, client->bottom};
  client->right -= width;
  OffsetRect(&button, -windowRect.left, -windowRect.top);
  NormalizeRect(button);
  NormalizeRect(*client);
  buttonRect_ = button;
  return 0;
}

bool CBrowseEdit::InButton(POINT screenPoint) const {
  RECT windowRect{};
  GetWindowRect(window_, &windowRect);
  const POINT point{screenPoint.x - windowRect.left, screenPoint.y - windowRect.top};
  return PtInRect(&buttonRect_, point) != FALSE;
}

void CBrowseEdit::Draw(BrowseButtonState state) {
  const int width = buttonRect_.right - buttonRect_.left;
  const int height = buttonRect_.bottom - buttonRect_.top;
  if (!IsBrowseButtonDrawn(width, height) || window_ == nullptr) return;
  if ((GetWindowLongPtrW(window_, GWL_STYLE) & WS_DISABLED) != 0) state = BrowseButtonState::Disabled;

  HDC windowDc = GetWindowDC(window_);
  if (windowDc == nullptr) return;
  {
    // Drawn off screen and copied in one go, so that it does not flicker.
    const CMemorySurface surface(windowDc, buttonRect_);
    HDC dc = surface.Dc();
    const POINT at{buttonRect_.left, buttonRect_.top};
    RECT all = buttonRect_;
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    if (state == BrowseButtonState::Pushed) {
      const CPenHandle pen(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)));
      const CSelectObject usePen(dc, pen.Get()), useBrush(dc, GetStockObject(WHITE_BRUSH));
      Rectangle(dc, all.left, all.top, all.right, all.bottom);
      DrawDots(dc, at, width, height, 1, GetSysColor(COLOR_BTNTEXT));
    } else {
      DrawEdge(dc, &all, EDGE_RAISED, BF_RECT);
      if (state == BrowseButtonState::Disabled) {
        DrawDots(dc, at, width, height, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawDots(dc, at, width, height, 0, GetSysColor(COLOR_BTNSHADOW));
      } else {
        DrawDots(dc, at, width, height, 0, GetSysColor(COLOR_BTNTEXT));
      }
    }
    surface.CopyToTarget();
  }
  state_ = state;
  ReleaseDC(window_, windowDc);
}

void CBrowseEdit::Click() {
  wchar_t buffer[kBrowseBufferLength] = {};
  HWND parent = GetParent(window_);
  if (parent == nullptr) return;
  if (SendMessageW(parent, UWM_BROWSEFOLDER, reinterpret_cast<WPARAM>(window_), reinterpret_cast<LPARAM>(buffer))) {
    buffer[kBrowseBufferLength - 1] = L'\0';
    SetWindowTextW(window_, buffer);
  }
}

}  // namespace quarvel
