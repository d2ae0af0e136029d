#pragma once
// Shared by the chrome tests.
#include <QList>
#include <QUrl>
#include <cstdint>
#include <ostream>

#include "app/AppSettings.h"

// Every address handed to QDesktopServices::openUrl for mailto, http and https while the
// tests run; nothing is really opened.
QList<QUrl>& OpenedUrls();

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
