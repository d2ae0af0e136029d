#pragma once
// Whole numbers in text, as the command lines and the settings file read them.
#include <cstdint>

namespace quarvel {

// `value` brought into the signed 32-bit range (the nearest bound when outside).
int32_t ClampToInt32(long long value);

// The number at the start of `text` in `base`, by strtoll's rules (leading white space,
// a sign, "0x" before base 16 digits). `end` is where the number ended (`text` itself
// when there was none); out of the range of long long, `value` is the nearest bound and
// `outOfRange` is set.
struct NumberText {
  long long value = 0;
  const char* end = nullptr;
  bool outOfRange = false;
};
NumberText ReadNumber(const char* text, int base);

}  // namespace quarvel
