#include "platform/FolderSearch.h"

#include "platform/AsciiCase.h"

namespace quarvel {

bool MatchesNamePattern(const char* pattern, const char* name) {
  // Greedy matching with one remembered star: on a mismatch, let the last '*' swallow one
  // more character. Linear in practice, never worse than pattern x name steps.
  const char* p = pattern;
  const char* n = name;
  const char* star = nullptr;
  const char* starName = nullptr;
  while (*n != '\0') {
    if (*p == '*') {
      star = p++;
      starName = n;
    } else if (*p != '\0' && (*p == '?' || AsciiLower(*p) == AsciiLower(*n))) {
      ++p;
      ++n;
    } else if (star != nullptr) {
      p = star + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (*p == '*') ++p;
  return *p == '\0';
}

}  // namespace quarvel
