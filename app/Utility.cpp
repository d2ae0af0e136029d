#include "app/Utility.h"
// Placeholder until the collator-backed comparison lands.
#include <cstring>
#include <strings.h>
int ComparePrefix(const char* text, const char* name, bool) {
  if (!text) return name ? 1 : 2;
  if (!name) return 3;
  size_t n = std::min(std::strlen(text), std::strlen(name));
  int c = strncasecmp(text, name, n);
  return c < 0 ? 1 : c == 0 ? 2 : 3;
}
void ReportPanic(uint32_t, const char*, unsigned) {}
