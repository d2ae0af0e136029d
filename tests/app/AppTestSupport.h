#pragma once
// Shared by the application layer's tests.
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

#include "app/AppSettings.h"

inline SettingsRect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  SettingsRect r;
  r.left = left;
  r.top = top;
  r.right = right;
  r.bottom = bottom;
  return r;
}

inline bool operator==(const SettingsRect& a, const SettingsRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& os, const SettingsRect& r) {
  return os << "{left " << r.left << ", top " << r.top << ", right " << r.right << ", bottom "
            << r.bottom << "}";
}

// The whole file, or "" when it cannot be read.
std::string ReadTextFile(const std::filesystem::path& path);
void WriteTextFile(const std::filesystem::path& path, const std::string& content);
