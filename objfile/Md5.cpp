// MD5 as RFC 1321 defines it.
#include "objfile/Md5.h"

#include "objfile/Md5Blocks.h"
#include "objfile/Md5Rounds.h"

#include <bit>
#include <cstring>

namespace quarvel {

namespace {

void Transform(uint32_t state[4], const uint8_t block[64]) {
  uint32_t x[16];
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(x, block, 64);
  } else {
    for (int i = 0; i < 16; ++i) {
      x[i] = uint32_t(block[4 * i]) | (uint32_t(block[4 * i + 1]) << 8) |
             (uint32_t(block[4 * i + 2]) << 16) | (uint32_t(block[4 * i + 3]) << 24);
    }
  }
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  QUARVEL_MD5_ROUNDS()
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

}  // namespace

void Md5BlocksScalar(uint32_t state[4], const uint8_t* data, size_t blocks) {
  for (; blocks > 0; --blocks, data += 64) Transform(state, data);
}

size_t Md5FinalBlocks(const uint8_t* rest, size_t restSize, uint64_t totalBytes, uint8_t out[128]) {
  const size_t blocks = restSize < 56 ? 1 : 2;
  if (restSize > 0) std::memcpy(out, rest, restSize);
  out[restSize] = 0x80;
  std::memset(out + restSize + 1, 0, 64 * blocks - 8 - restSize - 1);
  const uint64_t bits = totalBytes * 8;
  for (int i = 0; i < 8; ++i) out[64 * blocks - 8 + i] = uint8_t(bits >> (8 * i));
  return blocks;
}

Md5Digest Md5DigestOf(const uint32_t state[4]) {
  Md5Digest digest;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) digest[4 * i + j] = uint8_t(state[i] >> (8 * j));
  }
  return digest;
}

void Md5::Start() {
  std::memcpy(state_, kMd5Start, sizeof state_);
  bytes_ = 0;
}

void Md5::Add(const uint8_t* data, size_t size) {
  if (size == 0) return;
  size_t used = size_t(bytes_ % 64);
  bytes_ += size;
  if (used > 0) {
    const size_t take = size < 64 - used ? size : 64 - used;
    std::memcpy(block_ + used, data, take);
    data += take;
    size -= take;
    used += take;
    if (used < 64) return;
    Transform(state_, block_);
  }
  Md5BlocksScalar(state_, data, size / 64);
  data += size / 64 * 64;
  size %= 64;
  if (size > 0) std::memcpy(block_, data, size);
}

Md5Digest Md5::Finish() {
  uint8_t last[128];
  Md5BlocksScalar(state_, last, Md5FinalBlocks(block_, size_t(bytes_ % 64), bytes_, last));
  const Md5Digest digest = Md5DigestOf(state_);
  Start();
  return digest;
}

Md5Digest Md5Of(const uint8_t* data, size_t size) {
  Md5 md5;
  md5.Add(data, size);
  return md5.Finish();
}

Md5TextBuffer Md5Text(const uint8_t digest[16]) {
  static constexpr char kHex[] = "0123456789abcdef";
  Md5TextBuffer text{};
  size_t at = 0;
  for (int i = 0; i < 16; ++i) {
    text[at++] = kHex[digest[i] >> 4];
    text[at++] = kHex[digest[i] & 15];
    if (i % 4 == 3) text[at++] = ' ';
  }
  text[at] = '\0';
  return text;
}

}  // namespace quarvel
