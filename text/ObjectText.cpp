#include "text/ObjectText.h"

#include <cstdint>

#include "platform/LocalText.h"
#include "platform/Utf8Text.h"
#include "platform/Windows1252.h"

namespace quarvel {

std::string Windows1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) AppendUtf8(out, Windows1252CodePoint(uint8_t(c)));
  return out;
}

std::string ObjectTextToUtf8(std::string_view text) {
#ifdef _WIN32
  return Utf8FromLocalText(text);
#else
  return Windows1252ToUtf8(text);
#endif
}

}  // namespace quarvel
