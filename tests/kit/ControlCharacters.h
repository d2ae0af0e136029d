#pragma once
// Whether a command's output holds a control character, for the tests that no text
// reaches the terminal with one.
#include <cstdint>
#include <string_view>

namespace quarvel {

// True when `text` holds a control character other than the line feed (and the tab of a
// tab-separated form): C0, DEL, or C1 in UTF-8.
inline bool HoldsControlCharacter(std::string_view text, bool tabs = false) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = uint8_t(text[i]);
    if (byte == '\n' || (tabs && byte == '\t')) continue;
    if (byte < 0x20 || byte == 0x7F) return true;
    if (byte == 0xC2 && i + 1 < text.size() && uint8_t(text[i + 1]) >= 0x80 && uint8_t(text[i + 1]) < 0xA0) return true;
  }
  return false;
}

}  // namespace quarvel
