#pragma once
// The object list's texts as the window tests expect them, written out independently of
// the program's own tables.
#include <cstdint>
#include <string>

namespace quarvel {

inline const char* ExpectedSourceText(int32_t source) {
  switch (source) {
    case 0: return "RCT2";
    case 1: return "WW";
    case 2: return "TT";
    case 3: return "custom";
    default: return "??";
  }
}

inline const char* ExpectedTypeText(uint32_t type) {
  static const char* const names[] = {"Ride/Shop", "Small Scenery", "Large Scenery", "Walls",
                                      "Banners", "Paths", "Path Items", "Scenery Group",
                                      "Park Entrance", "Water", "Scenario Text"};
  return type < 11 ? names[type] : "(unknown type)";
}

// The digits of `value` grouped in threes by ",".
inline std::string GroupedDigits(uint32_t value) {
  const std::string digits = std::to_string(value);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace quarvel
