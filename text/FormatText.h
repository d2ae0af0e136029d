#pragma once
// Messages built from a format.
#include <cstdio>
#include <string>
#include <string_view>

namespace quarvel {

// The format with its "%s" places filled, at any length.
template <typename... Args>
std::string FormatText(const char* format, const Args&... args) {
  int size = std::snprintf(nullptr, 0, format, args...);
  if (size <= 0) return std::string();
  std::string text(size_t(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, args...);
  text.resize(size_t(size));
  return text;
}

}  // namespace quarvel
