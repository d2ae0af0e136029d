#include "platform/ErrorText.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace quarvel {

bool SystemErrorText(uint32_t code, char* buffer, size_t size) {
  if (size == 0) return false;
  buffer[0] = '\0';
  // The program's own message table first (it has none today), then the system's.
  char* text = nullptr;
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS |
                         FORMAT_MESSAGE_ALLOCATE_BUFFER,
                     nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  if (length == 0 || text == nullptr) {
    if (text) LocalFree(text);
    return false;
  }
  // The system's texts end with a line break: it is not part of the message.
  size_t kept = length;
  while (kept > 0 && static_cast<unsigned char>(text[kept - 1]) <= ' ') --kept;
  kept = std::min(kept, size - 1);
  std::memcpy(buffer, text, kept);
  buffer[kept] = '\0';
  LocalFree(text);
  return kept > 0;
}

std::string SystemErrorMessage(uint32_t code) {
  char text[512];
  if (SystemErrorText(code, text, sizeof text)) return text;
  return "error " + std::to_string(code);
}

uint32_t LastSystemError() { return uint32_t(GetLastError()); }

const uint32_t kErrorNoSuchPath = ERROR_PATH_NOT_FOUND;
const uint32_t kErrorPathTooLong = ERROR_FILENAME_EXCED_RANGE;

}  // namespace quarvel
