#pragma once
// UTF-8 texts cut to a byte limit without splitting a character.
#include <cstddef>
#include <string>

// A byte that continues a UTF-8 sequence (10xxxxxx).
inline bool IsUtf8ContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Cuts `text` to at most `limit` bytes, before the character that would be split.
inline void CutUtf8(std::string& text, size_t limit) {
  if (text.size() <= limit) return;
  size_t end = limit;
  while (end > 0 && IsUtf8ContinuationByte(text[end])) --end;
  text.resize(end);
}
