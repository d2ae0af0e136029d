#include "objfile/ObjectFile.h"

#include <cstring>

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

uint32_t ObjectChecksum(uint8_t flagsByte0, const char name[kObjectNameLength], const uint8_t* data,
                        size_t size) {
  uint32_t state = ChecksumStep(kChecksumStart, flagsByte0);
  for (uint32_t i = 0; i < kObjectNameLength; ++i) state = ChecksumStep(state, uint8_t(name[i]));
  for (size_t i = 0; i < size; ++i) state = ChecksumStep(state, data[i]);
  return state;
}

namespace {

bool IsTrailingSpace(char c) { return c == ' ' || c == '\t' || (c >= 0x0A && c <= 0x0D); }

}  // namespace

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
