#include "objfile/ObjectFile.h"

#include <algorithm>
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
  static constexpr const char* kTexts[kOpenRct2ObjectTypeCount] = {
      "Ride/Shop",       "Small Scenery",     "Large Scenery", "Walls",         "Banners",
      "Paths",           "Path Items",        "Scenery Group", "Park Entrance", "Water",
      "Scenario Text",   "Terrain Surface",   "Terrain Edge",  "Station",       "Music",
      "Footpath Surface", "Footpath Railings", "Audio",        "Peep Names",    "Peep Animations",
      "Climate",
  };
  return type < kOpenRct2ObjectTypeCount ? kTexts[type] : "";
}

const char* ObjectSourceText(int32_t source) {
  switch (source) {
    case Game: return "RCT2";
    case ExpansionWW: return "WW";
    case ExpansionTT: return "TT";
    case Custom: return "custom";
    case Rct1: return "RCT1";
    case Rct1AddedAttractions: return "AA";
    case Rct1LoopyLandscapes: return "LL";
    case OpenRct2Official: return "OpenRCT2";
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
ObjectChecksumState::ObjectChecksumState(uint8_t flagsByte0, const char name[kObjectNameLength]) {
  state_ = ChecksumStep(kChecksumStart, flagsByte0);
  for (uint32_t i = 0; i < kObjectNameLength; ++i) state_ = ChecksumStep(state_, uint8_t(name[i]));
}

namespace {

// XORs the `size` / 32 whole blocks at `data` into `fold`, in registers.
void FoldBlocks(uint64_t (&fold)[4], const uint8_t* data, size_t size) {
  uint64_t a = fold[0], b = fold[1], c = fold[2], d = fold[3];
  for (size_t at = 0; at + 32 <= size; at += 32) {
    uint64_t w[4];
    std::memcpy(w, data + at, 32);
    a ^= w[0];
    b ^= w[1];
    c ^= w[2];
    d ^= w[3];
  }
  fold[0] = a;
  fold[1] = b;
  fold[2] = c;
  fold[3] = d;
}

}  // namespace

void ObjectChecksumState::Add(const uint8_t* data, size_t size) {
  static_assert(kBlock == 32, "FoldBlocks folds 32-byte blocks");
  if (pendingSize_ > 0) {
    const size_t take = std::min(size, kBlock - pendingSize_);
    std::memcpy(pending_ + pendingSize_, data, take);
    pendingSize_ += take;
    data += take;
    size -= take;
    if (pendingSize_ < kBlock) return;
    FoldBlocks(fold_, pending_, kBlock);
    pendingSize_ = 0;
  }
  const size_t whole = size - size % kBlock;
  FoldBlocks(fold_, data, whole);
  pendingSize_ = size - whole;
  std::memcpy(pending_, data + whole, pendingSize_);
}

uint32_t ObjectChecksumState::Value() const {
  // A block of zeros adds nothing, so the folded block may go through its 32 steps even
  // when no whole block came.
  uint32_t state = state_;
  uint8_t block[kBlock];
  std::memcpy(block, fold_, kBlock);
  for (uint8_t byte : block) state = ChecksumStep(state, byte);
  for (size_t i = 0; i < pendingSize_; ++i) state = ChecksumStep(state, pending_[i]);
  return state;
}

uint32_t ObjectChecksum(uint8_t flagsByte0, const char name[kObjectNameLength], const uint8_t* data,
                        size_t size) {
  ObjectChecksumState checksum(flagsByte0, name);
  if (size > 0) checksum.Add(data, size);
  return checksum.Value();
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
