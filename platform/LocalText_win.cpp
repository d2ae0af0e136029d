#include "platform/LocalText.h"

#include <windows.h>

#include <climits>

namespace quarvel {

namespace {

// `text` from code page `from` into code page `to`, through UTF-16.
std::string Convert(std::string_view text, UINT from, UINT to) {
  if (text.empty() || text.size() > size_t(INT_MAX)) return std::string();
  const int length = int(text.size());
  const int wide = MultiByteToWideChar(from, 0, text.data(), length, nullptr, 0);
  if (wide <= 0) return std::string();
  std::wstring utf16(size_t(wide), L'\0');
  MultiByteToWideChar(from, 0, text.data(), length, utf16.data(), wide);
  const int bytes = WideCharToMultiByte(to, 0, utf16.data(), wide, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::string();
  std::string out(size_t(bytes), '\0');
  WideCharToMultiByte(to, 0, utf16.data(), wide, out.data(), bytes, nullptr, nullptr);
  return out;
}

}  // namespace

std::string Utf8FromLocalText(std::string_view text) { return Convert(text, CP_ACP, CP_UTF8); }

std::string LocalTextFromUtf8(std::string_view text) { return Convert(text, CP_UTF8, CP_ACP); }

}  // namespace quarvel
