#include "platform/ErrorText.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace quarvel {

namespace {

// strerror_r comes in two shapes: the XSI one returns a status and fills the buffer,
// the GNU one returns the text (which may live elsewhere).
[[maybe_unused]] const char* TextOf(int status, const char* buffer) {
  return status == 0 ? buffer : nullptr;
}
[[maybe_unused]] const char* TextOf(const char* text, const char*) { return text; }

bool IsPlaceholder(const char* text) {
  // What the C libraries answer for a code they do not know.
  return std::strncmp(text, "Unknown error", 13) == 0 ||
         std::strcmp(text, "No error information") == 0;
}

}  // namespace

bool SystemErrorText(uint32_t code, char* buffer, size_t size) {
  if (size == 0) return false;
  buffer[0] = '\0';
  if (code == 0 || code > uint32_t(INT_MAX)) return false;
  char scratch[512] = {};
  const char* text = TextOf(strerror_r(int(code), scratch, sizeof scratch), scratch);
  if (!text || !*text || IsPlaceholder(text)) return false;
  const size_t length = std::min(std::strlen(text), size - 1);
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
  return true;
}

std::string SystemErrorMessage(uint32_t code) {
  char text[512];
  if (SystemErrorText(code, text, sizeof text)) return text;
  return "error " + std::to_string(code);
}

uint32_t LastSystemError() { return uint32_t(errno); }

const uint32_t kErrorNoSuchPath = ENOENT;
const uint32_t kErrorPathTooLong = ENAMETOOLONG;

}  // namespace quarvel
