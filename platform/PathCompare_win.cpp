#include "platform/PathCompare.h"

#include <windows.h>

#include <string>

namespace quarvel {

namespace {

std::wstring Wide(const char* text) {
  const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring wide(size_t(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
  return wide;
}

}  // namespace

bool SameFilePath(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return CompareStringOrdinal(Wide(a).c_str(), -1, Wide(b).c_str(), -1, TRUE) == CSTR_EQUAL;
}

}  // namespace quarvel
