#pragma once
// UTF-8 texts cut to a byte limit without splitting a character.
#include <cstddef>
#include <cstdint>
#include <string>

namespace quarvel {

// A byte that continues a UTF-8 sequence (10xxxxxx).
inline bool IsUtf8ContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Cuts `text` to at most `limit` bytes, before the character that would be split.
inline void CutUtf8(std::string& text, size_t limit) {
  if (text.size() <= limit) return;
  size_t end = limit;
  while (end > 0 && IsUtf8ContinuationByte(text[end])) --end;
  text.resize(end);
}

// Appends the UTF-8 form of a code point below 0x10000.
inline void AppendUtf8(std::string& out, uint32_t codePoint) {
  if (codePoint < 0x80) {
    out += char(codePoint);
  } else if (codePoint < 0x800) {
    out += char(0xC0 | (codePoint >> 6));
    out += char(0x80 | (codePoint & 0x3F));
  } else {
    out += char(0xE0 | (codePoint >> 12));
    out += char(0x80 | ((codePoint >> 6) & 0x3F));
    out += char(0x80 | (codePoint & 0x3F));
  }
}

}  // namespace quarvel
