#pragma once
// An object's originalId, "FFFFFFFF|NNNNNNNN|CCCCCCCC": the RCT2 object file entry it
// stands for, read as OpenRCT2 reads it.
#include <cstdint>
#include <string_view>

namespace quarvel {

struct OriginalId {
  bool present = false;   // exactly 26 characters (any other length is ignored)
  bool noHexDigits = false;  // the flags or the checksum hold no hex digit: the read fails
  uint32_t flags = 0;
  uint32_t checksum = 0;
  char name[9] = {};      // characters 9 to 16, as they stand

  uint32_t TypeBits() const { return flags & 0x0F; }
};

OriginalId ReadOriginalId(std::string_view text);

// The number C's strtoul makes of `text` in base 16: leading blanks, a sign and "0x" are
// allowed, reading stops at the first character that is no hex digit. False when there
// is no hex digit at all.
bool ReadHexLikeStrtoul(std::string_view text, uint32_t& value);

}  // namespace quarvel
