#include "objfile/ObjectFile.h"

#include <cstring>

namespace quarvel {

bool ReadFileHeaders(std::span<const uint8_t> file, ObjectHeader& object, ChunkHeader& chunk) {
  if (file.size() < kFileHeaderSize) return false;
  object.flags = ReadU32(file, 0);
  std::memcpy(object.name, file.data() + 4, kObjectNameLength);
  object.checksum = ReadU32(file, 12);
  chunk.encoding = file[16];
  chunk.length = ReadU32(file, 17);
  return true;
}

void WriteFileHeaders(const ObjectHeader& object, const ChunkHeader& chunk, uint8_t out[kFileHeaderSize]) {
  WriteU32(out, object.flags);
  std::memcpy(out + 4, object.name, kObjectNameLength);
  WriteU32(out + 12, object.checksum);
  out[16] = chunk.encoding;
  WriteU32(out + 17, chunk.length);
}

ObjectSource SourceFromCode(uint32_t sourceCode) {
  switch (sourceCode) {
    case 8: return Game;
    case 1: return ExpansionWW;
    case 2: return ExpansionTT;
    case 0: return Custom;
    default: return Unknown;
  }
}

const char* ObjectTypeText(uint32_t type) {
  static constexpr const char* kTexts[kObjectTypeCount] = {
      "Ride/Shop", "Small Scenery", "Large Scenery", "Walls",         "Banners",       "Paths",
      "Path Items", "Scenery Group", "Park Entrance", "Water", "Scenario Text",
  };
  return type < kObjectTypeCount ? kTexts[type] : "";
}

const char* ObjectSourceText(int32_t source) {
  switch (source) {
    case Game: return "RCT2";
    case ExpansionWW: return "WW";
    case ExpansionTT: return "TT";
    case Custom: return "custom";
    default: return "??";
  }
}

// The step is linear over GF(2): XOR, then a rotation. So the state after a run of bytes
// is the start state rotated by 11 bits per byte, XOR each byte rotated by 11 bits for
// every byte that follows it. 32 steps rotate by 352 = 11 * 32 bits, a whole turn: a
// 32-byte block only XORs a value into the state, and that value is what 32 steps from
// state 0 make of the block. The value is linear in the block, so the values of all
// blocks XOR to the value of the blocks XORed together: the data is folded into one
// 32-byte block with wide XORs, that block goes through 32 steps, the rest byte by byte.
uint32_t ObjectChecksum(uint8_t flagsByte0, const char name[kObjectNameLength], const uint8_t* data,
                        size_t size) {
  uint32_t state = ChecksumStep(kChecksumStart, flagsByte0);
  for (uint32_t i = 0; i < kObjectNameLength; ++i) state = ChecksumStep(state, uint8_t(name[i]));
  constexpr size_t kBlock = 32;
  const size_t folded = size - size % kBlock;
  if (folded > 0) {
    uint64_t fold[kBlock / 8] = {};
    for (size_t at = 0; at < folded; at += kBlock) {
      for (size_t k = 0; k < kBlock / 8; ++k) {
        uint64_t word;
        std::memcpy(&word, data + at + 8 * k, 8);
        fold[k] ^= word;
      }
    }
    uint8_t block[kBlock];
    std::memcpy(block, fold, kBlock);
    for (uint8_t byte : block) state = ChecksumStep(state, byte);
  }
  for (size_t i = folded; i < size; ++i) state = ChecksumStep(state, data[i]);
  return state;
}

bool IsValidObjectName(const char* text) {
  if (!text) return false;
  size_t length = std::strlen(text);
  while (length > 0 && IsTrailingSpace(text[length - 1])) --length;
  if (length < 1 || length > kObjectNameLength) return false;
  if (static_cast<signed char>(text[0]) <= 0x20) return false;
  for (size_t i = 0; i < length; ++i) {
    const signed char c = static_cast<signed char>(text[i]);
    if (c < 0x20) return false;  // control characters, and every byte from 0x80 up
    if (std::strchr("\\/:*?\"<>", c)) return false;
  }
  return true;
}

}  // namespace quarvel
