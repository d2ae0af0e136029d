#include "openrct2/OriginalId.h"

#include <cstring>

namespace quarvel {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

bool ReadHexLikeStrtoul(std::string_view text, uint32_t& value) {
  size_t at = 0;
  while (at < text.size() && IsBlank(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  // "0x" is a prefix only when a hex digit follows; else the "0" is the number.
  if (at + 2 < text.size() + 0 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X') &&
      HexValue(text[at + 2]) >= 0)
    at += 2;
  uint64_t number = 0;
  size_t digits = 0;
  for (; at < text.size() && HexValue(text[at]) >= 0; ++at, ++digits)
    number = (number << 4 | uint64_t(HexValue(text[at]))) & 0xFFFFFFFFFFull;
  if (digits == 0) return false;
  value = uint32_t(negative ? 0 - number : number);
  return true;
}

OriginalId ReadOriginalId(std::string_view text) {
  OriginalId id;
  if (text.size() != 26) return id;
  id.present = true;
  std::memcpy(id.name, text.data() + 9, 8);
  const bool flagsRead = ReadHexLikeStrtoul(text.substr(0, 8), id.flags);
  const bool checksumRead = ReadHexLikeStrtoul(text.substr(18, 8), id.checksum);
  id.noHexDigits = !flagsRead || !checksumRead;
  return id;
}

}  // namespace quarvel
