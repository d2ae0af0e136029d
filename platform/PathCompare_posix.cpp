#include "platform/PathCompare.h"

#include <cstring>

namespace quarvel {

bool SameFilePath(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return std::strcmp(a, b) == 0;
}

}  // namespace quarvel
