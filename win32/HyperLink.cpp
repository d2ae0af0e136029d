#include "win32/HyperLink.h"

#include <shellapi.h>

#include <optional>

#include "win32/DialogText.h"

namespace quarvel {

namespace {

constexpr UINT_PTR kSubclassId = 1;
constexpr UINT_PTR kToolId = 1;

void OpenWithShell(HWND owner, const std::string& target) {
  ShellExecuteW(owner, L"open", WideFromUtf8(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

LinkOpener& Opener() {
  static LinkOpener opener = OpenWithShell;
  return opener;
}

// A colour setting of the web browser, for the current user.
std::optional<std::string> BrowserSetting(const wchar_t* name) {
  wchar_t text[64] = {};
  DWORD size = sizeof text - sizeof text[0];
  if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Internet Explorer\\Settings", name, RRF_RT_REG_SZ,
                   nullptr, text, &size) != ERROR_SUCCESS)
    return std::nullopt;
  return Utf8FromWide(text);
}

COLORREF ColourRef(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

}  // namespace

LinkOpener SetLinkOpener(LinkOpener opener) {
  LinkOpener previous = std::move(Opener());
  Opener() = opener ? std::move(opener) : LinkOpener(OpenWithShell);
  return previous;
}

CHyperLink::~CHyperLink() { Detach(); }

bool CHyperLink::Attach(HWND control) {
  if (control == nullptr || control_ != nullptr) return false;
  if (!SetWindowSubclass(control, Proc, kSubclassId, reinterpret_cast<DWORD_PTR>(this))) return false;
  control_ = control;
  return true;
}

void CHyperLink::Detach() {
  if (control_ == nullptr) return;
  if (tooltip_ != nullptr) DestroyWindow(tooltip_);
  tooltip_ = nullptr;
  RemoveWindowSubclass(control_, Proc, kSubclassId);
  control_ = nullptr;
}

void CHyperLink::Init() {
  if (control_ == nullptr) return;
  // Clicks reach a static control only with SS_NOTIFY. A click also gives it the focus,
  // for Enter and Space.
  SetWindowLongPtrW(control_, GWL_STYLE, GetWindowLongPtrW(control_, GWL_STYLE) | SS_NOTIFY);
  colours_ = MakeLinkColours(BrowserSetting(L"Anchor Color"), BrowserSetting(L"Anchor Color Visited"));

  LOGFONTW look{};
  HFONT current = reinterpret_cast<HFONT>(SendMessageW(control_, WM_GETFONT, 0, 0));
  if (current == nullptr) current = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  GetObjectW(current, sizeof look, &look);
  look.lfUnderline = TRUE;
  font_.Reset(CreateFontIndirectW(&look));

  if (label_.empty()) label_ = WindowTextUtf8(control_);
  wideLabel_ = WideFromUtf8(label_);
  SetWindowTextW(control_, wideLabel_.c_str());

  HDC dc = GetDC(control_);
  if (dc != nullptr) {
    CSelectObject font(dc, font_.Get());
    clickArea_ = LabelRect(dc);
    ReleaseDC(control_, dc);
  }

  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, control_, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  if (tooltip_ != nullptr) {
    std::wstring tip = WideFromUtf8(target_);
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = control_;
    tool.uId = kToolId;
    tool.rect = clickArea_;
    tool.lpszText = tip.data();
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  InvalidateRect(control_, nullptr, TRUE);
}

void CHyperLink::SetClickArea(const RECT& area) {
  clickArea_ = area;
  if (tooltip_ == nullptr) return;
  TTTOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.hwnd = control_;
  tool.uId = kToolId;
  tool.rect = area;
  SendMessageW(tooltip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void CHyperLink::Activate() {
  if (target_.empty()) return;
  visited_ = true;
  if (control_ != nullptr) InvalidateRect(control_, nullptr, TRUE);
  Opener()(control_ != nullptr ? GetParent(control_) : nullptr, target_);
}

UINT CHyperLink::TextFormat() const {
  const LONG_PTR style = GetWindowLongPtrW(control_, GWL_STYLE) & SS_TYPEMASK;
  const UINT align = style == SS_CENTER ? DT_CENTER : style == SS_RIGHT ? DT_RIGHT : DT_LEFT;
  return align | DT_WORDBREAK | DT_NOPREFIX;
}

RECT CHyperLink::LabelRect(HDC dc) const {
  RECT client{};
  GetClientRect(control_, &client);
  RECT text = client;
  DrawTextW(dc, wideLabel_.c_str(), int(wideLabel_.size()), &text, TextFormat() | DT_CALCRECT);
  // DT_CALCRECT keeps the left edge: place the text as the alignment will.
  const LONG width = text.right - text.left;
  const UINT format = TextFormat();
  if (format & DT_CENTER) text.left = client.left + (client.right - client.left - width) / 2;
  if (format & DT_RIGHT) text.left = client.right - width;
  text.right = text.left + width;
  return text;
}

bool CHyperLink::InClickArea(POINT point) const { return PtInRect(&clickArea_, point) != FALSE; }

void CHyperLink::Paint(HDC dc) {
  RECT client{};
  GetClientRect(control_, &client);
  HBRUSH background = reinterpret_cast<HBRUSH>(
      SendMessageW(GetParent(control_), WM_CTLCOLORSTATIC, WPARAM(dc), reinterpret_cast<LPARAM>(control_)));
  FillRect(dc, &client, background != nullptr ? background : GetSysColorBrush(COLOR_BTNFACE));
  CSelectObject font(dc, font_.Get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColourRef(TextColour()));
  RECT text = client;
  DrawTextW(dc, wideLabel_.c_str(), int(wideLabel_.size()), &text, TextFormat());
  if (GetFocus() == control_) {
    RECT focus = LabelRect(dc);
    InflateRect(&focus, 1, 0);
    DrawFocusRect(dc, &focus);
  }
}

LRESULT CALLBACK CHyperLink::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR self) {
  auto* link = reinterpret_cast<CHyperLink*>(self);
  if (message == WM_NCDESTROY) {
    link->Detach();
    return DefSubclassProc(window, message, wParam, lParam);
  }
  return link->OnMessage(message, wParam, lParam);
}

LRESULT CHyperLink::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = control_;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      if (dc != nullptr) Paint(dc);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint fills the background
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(window, nullptr, TRUE);
      break;
    case WM_GETDLGCODE: {
      // Enter and Space are the link's own; the dialog keeps Tab and Escape.
      const auto* key = reinterpret_cast<const MSG*>(lParam);
      if (key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_RETURN)
        return DLGC_WANTMESSAGE | DLGC_WANTCHARS;
      return DLGC_WANTCHARS;
    }
    case WM_CHAR:
      if (wParam == VK_RETURN || wParam == VK_SPACE) {
        Activate();
        return 0;
      }
      break;
    case WM_SETCURSOR: {
      POINT at{};
      GetCursorPos(&at);
      ScreenToClient(window, &at);
      if (InClickArea(at)) {
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
      }
      break;
    }
    case WM_LBUTTONDOWN: {
      const POINT at{short(LOWORD(lParam)), short(HIWORD(lParam))};
      if (!InClickArea(at)) break;
      SetFocus(window);
      SetCapture(window);
      pressed_ = true;
      return 0;
    }
    case WM_LBUTTONUP: {
      if (!pressed_) break;
      pressed_ = false;
      ReleaseCapture();
      const POINT at{short(LOWORD(lParam)), short(HIWORD(lParam))};
      if (InClickArea(at)) Activate();
      return 0;
    }
    case WM_CAPTURECHANGED:
      pressed_ = false;
      break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace quarvel
