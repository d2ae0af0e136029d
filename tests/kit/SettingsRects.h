#pragma once
// Rectangles of the settings record for tests: made from their four edges, printed by name.
#include <cstdint>
#include <ostream>

#include "app/AppSettings.h"

namespace quarvel {

inline SettingsRect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  SettingsRect r;
  r.left = left;
  r.top = top;
  r.right = right;
  r.bottom = bottom;
  return r;
}

inline std::ostream& operator<<(std::ostream& os, const SettingsRect& r) {
  return os << "{left " << r.left << ", top " << r.top << ", right " << r.right << ", bottom "
            << r.bottom << "}";
}

}  // namespace quarvel
