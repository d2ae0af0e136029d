#include "win32/Win32Text.h"

#include <climits>
#include <vector>

#include "platform/LocalText.h"

namespace quarvel {

std::wstring WideFromUtf8(std::string_view text) {
  if (text.empty() || text.size() > size_t(INT_MAX)) return std::wstring();
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring out(size_t(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), length);
  return out;
}

std::string Utf8FromWide(std::wstring_view text) {
  if (text.empty() || text.size() > size_t(INT_MAX)) return std::string();
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::string();
  std::string out(size_t(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), length, nullptr, nullptr);
  return out;
}

std::wstring WideFromLocal(std::string_view text) { return WideFromUtf8(Utf8FromLocalText(text)); }

std::string LocalFromWide(std::wstring_view text) { return LocalTextFromUtf8(Utf8FromWide(text)); }

std::string WindowTextUtf8(HWND window) {
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) return std::string();
  std::vector<wchar_t> text(size_t(length) + 1, L'\0');
  const int got = GetWindowTextW(window, text.data(), length + 1);
  return Utf8FromWide(std::wstring_view(text.data(), size_t(got > 0 ? got : 0)));
}

}  // namespace quarvel
