// FormatFileTime: the platform's file-time text in one buffer of the result ring.
#include "text/Utility.h"

#include <algorithm>
#include <cstring>

#include "platform/FileTimeText.h"

namespace quarvel {

const char* FormatFileTime(uint64_t fileTime) {
  char* out = TakeFormatBuffer();
  const std::string text = FileTimeText(fileTime);
  const size_t length = std::min(text.size(), kFormatBufferSize - 1);
  std::memcpy(out, text.data(), length);
  out[length] = '\0';
  return out;
}

}  // namespace quarvel
