#include "text/ObjectText.h"

#include <cstdint>

#include "platform/Utf8Text.h"
#include "platform/Windows1252.h"

namespace quarvel {

std::string Windows1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) AppendUtf8(out, Windows1252CodePoint(uint8_t(c)));
  return out;
}

std::string Utf8ToWindows1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const uint8_t lead = uint8_t(text[i]);
    uint32_t code = lead;
    size_t length = 1;
    if (lead >= 0x80) {
      length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
      bool good = length != 0 && i + length <= text.size();
      code = length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
      for (size_t k = 1; good && k < length; ++k) {
        good = IsUtf8ContinuationByte(text[i + k]);
        code = code << 6 | (uint8_t(text[i + k]) & 0x3F);
      }
      if (!good) {
        out += '?';
        ++i;
        continue;
      }
    }
    i += length;
    char byte = '?';
    if (code < 0x80 || (code >= 0xA0 && code < 0x100)) {
      byte = char(code);
    } else {
      for (int b = 0x80; b < 0xA0; ++b)
        if (Windows1252CodePoint(uint8_t(b)) == code) byte = char(b);
    }
    out += byte;
  }
  return out;
}

std::string ObjectTextToUtf8(std::string_view text) { return Windows1252ToUtf8(text); }

}  // namespace quarvel
