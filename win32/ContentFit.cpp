#include "win32/ContentFit.h"

#include <string>

#include "win32/DialogPlacement.h"
#include "win32/DialogText.h"
#include "win32/GdiObjects.h"

namespace quarvel {

namespace {

HFONT FontOf(HWND window) { return reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)); }

int ClientWidth(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return client.right - client.left;
}

}  // namespace

int TextWidthIn(HWND window, std::wstring_view text, HFONT font) {
  if (text.empty()) return 0;
  HDC dc = GetDC(window);
  if (dc == nullptr) return 0;
  if (font == nullptr) font = FontOf(window);
  HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
  SIZE size{};
  GetTextExtentPoint32W(dc, text.data(), int(text.size()), &size);
  if (old != nullptr) SelectObject(dc, old);
  ReleaseDC(window, dc);
  return int(size.cx);
}

ContentFit EditFitAcross(HWND edit) {
  const LRESULT margins = SendMessageW(edit, EM_GETMARGINS, 0, 0);
  const int caret = 2;
  return {TextWidthIn(edit, WindowTextWide(edit)) + LOWORD(margins) + HIWORD(margins) + caret, ClientWidth(edit)};
}

ContentFit TextFitAcross(HWND control, std::wstring_view text, HFONT font) {
  return {TextWidthIn(control, text, font) + 1, ClientWidth(control)};
}

ContentFit CaptionFitAcross(HWND window) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return {};
  CFontHandle font(CreateFontIndirectW(&metrics.lfCaptionFont));
  RECT frame{};
  GetWindowRect(window, &frame);
  // The frame's borders, the icon or the left margin, the close box and some room.
  const int borders = 2 * GetSystemMetrics(SM_CXSIZEFRAME);
  const int buttons = 2 * metrics.iCaptionWidth;
  return {TextWidthIn(window, WindowTextWide(window), font.Get()) + borders + buttons + 16, frame.right - frame.left};
}

ContentFit WrappedTextFitDown(HWND edit) {
  RECT client{};
  GetClientRect(edit, &client);
  const LRESULT margins = SendMessageW(edit, EM_GETMARGINS, 0, 0);
  // The width the edit control wraps at (its client area is beside its scroll bar).
  const int width = (client.right - client.left) - LOWORD(margins) - HIWORD(margins);
  if (width <= 0) return {};
  const std::wstring text = WindowTextWide(edit);
  HDC dc = GetDC(edit);
  if (dc == nullptr) return {};
  HGDIOBJ old = SelectObject(dc, FontOf(edit));
  RECT measured{0, 0, width, 0};
  DrawTextW(dc, text.c_str(), int(text.size()), &measured, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
  TEXTMETRICW font{};
  GetTextMetricsW(dc, &font);
  SelectObject(dc, old);
  ReleaseDC(edit, dc);
  // One line more than the text: the box shows its last line whole, not at its edge.
  return {(measured.bottom - measured.top) + font.tmHeight + font.tmExternalLeading, client.bottom - client.top};
}

void GrowWindowBy(HWND window, const WindowSize& shortfall) {
  RECT frame{};
  GetWindowRect(window, &frame);
  const WindowSize grown =
      GrownToShow({frame.right - frame.left, frame.bottom - frame.top}, shortfall, WorkAreaOf(window));
  SetWindowPos(window, nullptr, 0, 0, grown.width, grown.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace quarvel
