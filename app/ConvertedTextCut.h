#pragma once
// A UTF-8 text converted to another form and cut to a byte limit there, never inside a
// character: the longest run of whole characters from the start whose converted form
// fits.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Utf8Text.h"

namespace quarvel {

// Where the character that starts at `at` ends: after its lead byte and the continuation
// bytes the lead byte asks for, or after the one byte when that is no well-formed start
// (a stray continuation byte, a sequence cut short), which then counts as a character.
inline size_t Utf8CharacterEnd(std::string_view text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 1;
  if (at + length > text.size()) return at + 1;
  for (size_t i = 1; i < length; ++i)
    if (!IsUtf8ContinuationByte(text[at + i])) return at + 1;
  return at + length;
}

// `convert` turns UTF-8 into the other form (such as LocalTextFromUtf8), one character
// into at least one byte, each character on its own. The work is linear in the text's
// length: a long text is converted once, and only its first `limit` characters again,
// each time a character shorter. Empty when not even the first character fits.
template <class Convert>
std::string CutConvertedText(std::string_view utf8, size_t limit, const Convert& convert) {
  std::string text = convert(utf8);
  if (text.size() <= limit) return text;
  // At most `limit` characters can fit, each giving a byte or more.
  std::vector<size_t> ends;
  for (size_t end = 0; end < utf8.size() && ends.size() < limit;) ends.push_back(end = Utf8CharacterEnd(utf8, end));
  for (size_t count = ends.size(); count > 0; --count) {
    text = convert(utf8.substr(0, ends[count - 1]));
    if (text.size() <= limit) return text;
  }
  return std::string();
}

}  // namespace quarvel
