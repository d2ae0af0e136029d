#include "win32/DialogText.h"

#include <climits>

#include "inspect/Properties.h"
#include "platform/LocalText.h"
#include "win32/GdiObjects.h"

namespace quarvel {

std::wstring WideFromUtf8(std::string_view text) {
  if (text.empty() || text.size() > size_t(INT_MAX)) return std::wstring();
  const int length = int(text.size());
  const int wide = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  if (wide <= 0) return std::wstring();
  std::wstring out(size_t(wide), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), length, out.data(), wide);
  return out;
}

std::string Utf8FromWide(std::wstring_view text) {
  if (text.empty() || text.size() > size_t(INT_MAX)) return std::string();
  const int length = int(text.size());
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::string();
  std::string out(size_t(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, out.data(), bytes, nullptr, nullptr);
  return out;
}

std::wstring WideFromLocal(std::string_view text) { return WideFromUtf8(Utf8FromLocalText(text)); }

std::string LocalFromWide(std::wstring_view text) { return LocalTextFromUtf8(Utf8FromWide(text)); }

void SetWindowTextUtf8(HWND window, std::string_view text) { SetWindowTextW(window, WideFromUtf8(text).c_str()); }

std::wstring WindowTextWide(HWND window) {
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) return std::wstring();
  std::wstring text(size_t(length) + 1, L'\0');
  const int got = GetWindowTextW(window, text.data(), length + 1);
  text.resize(size_t(got > 0 ? got : 0));
  return text;
}

std::string WindowTextUtf8(HWND window) { return Utf8FromWide(WindowTextWide(window)); }

void ShowShortenedPath(HWND label, std::string_view path, HFONT font) {
  if (label == nullptr) return;
  if (font == nullptr) font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
  RECT room{};
  GetClientRect(label, &room);
  HDC dc = GetDC(label);
  if (dc == nullptr) return;
  std::string shown;
  {
    CSelectObject selected(dc, font);
    shown = ShortenPathMiddle(path, room.right - room.left, [dc](std::string_view text) {
      const std::wstring wide = WideFromUtf8(text);
      SIZE size{};
      GetTextExtentPoint32W(dc, wide.c_str(), int(wide.size()), &size);
      return int(size.cx);
    });
  }
  ReleaseDC(label, dc);
  SetWindowTextUtf8(label, shown);
}

std::wstring WithControlLineEnds(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] == L'\n' && (at == 0 || text[at - 1] != L'\r')) out += L'\r';
    out += text[at];
  }
  return out;
}

}  // namespace quarvel
