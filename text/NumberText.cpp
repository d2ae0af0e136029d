#include "text/NumberText.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace quarvel {

int32_t ClampToInt32(long long value) {
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

NumberText ReadNumber(const char* text, int base) {
  NumberText number;
  char* end = nullptr;
  const int saved = errno;
  errno = 0;
  number.value = std::strtoll(text, &end, base);
  number.outOfRange = errno == ERANGE;
  errno = saved;
  number.end = end;
  return number;
}

}  // namespace quarvel
