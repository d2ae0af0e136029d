#pragma once
// A UTF-8 text converted to another form and cut to a byte limit there, never inside a
// character: the longest run of whole characters from the start whose converted form
// fits.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Utf8Text.h"

namespace quarvel {

// `convert` turns UTF-8 into the other form (such as LocalTextFromUtf8), one character
// into at least one byte, each character on its own. The work is linear in the text's
// length: a long text is converted once, and only its first `limit` characters again.
// Empty when not even the first character fits.
template <class Convert>
std::string CutConvertedText(std::string_view utf8, size_t limit, const Convert& convert) {
  std::string text = convert(utf8);
  if (text.size() <= limit) return text;
  // At most `limit` characters can fit, each giving a byte or more.
  size_t end = 0;
  for (size_t characters = 0; end < utf8.size() && characters < limit; ++characters) {
    ++end;
    while (end < utf8.size() && IsUtf8ContinuationByte(utf8[end])) ++end;
  }
  std::string_view shorter = utf8.substr(0, end);
  for (text = convert(shorter); text.size() > limit && !shorter.empty(); text = convert(shorter)) {
    size_t last = shorter.size() - 1;
    while (last > 0 && IsUtf8ContinuationByte(shorter[last])) --last;
    shorter = shorter.substr(0, last);
  }
  return text.size() <= limit ? text : std::string();
}

}  // namespace quarvel
