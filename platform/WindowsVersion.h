#pragma once
// Whether the system is too old for all of the program's features.
#include <cstdint>

namespace quarvel {

// True when the start-up warning about an old Windows version is due. Always false
// elsewhere than on Windows.
bool IsOldWindows();

// The rule behind IsOldWindows: old when the version query failed, or the version is
// below 4.90.
constexpr bool IsOldWindowsVersion(bool queried, uint32_t major, uint32_t minor) {
  return !queried || major < 4 || (major == 4 && minor < 90);
}

}  // namespace quarvel
