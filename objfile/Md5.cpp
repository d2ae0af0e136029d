// MD5 as RFC 1321 defines it.
#include "objfile/Md5.h"

#include <bit>
#include <cstring>

namespace quarvel {

namespace {

constexpr uint32_t Rotl(uint32_t x, unsigned n) { return (x << n) | (x >> (32 - n)); }

// The four round functions in the forms that need the fewest dependent steps: G's two
// halves never share a bit, so they are added instead of ORed and the addition of the
// half that does not wait for b can start early.
#define QUARVEL_MD5_STEP_F(a, b, c, d, x, t, s) \
  a += ((c ^ d) & b) ^ d;                       \
  a += (x) + (t);                               \
  a = Rotl(a, s) + b;
#define QUARVEL_MD5_STEP_G(a, b, c, d, x, t, s) \
  a += (x) + (t) + (c & ~d);                    \
  a += b & d;                                   \
  a = Rotl(a, s) + b;
#define QUARVEL_MD5_STEP_H(a, b, c, d, x, t, s) \
  a += (b ^ c ^ d) + (x) + (t);                 \
  a = Rotl(a, s) + b;
#define QUARVEL_MD5_STEP_I(a, b, c, d, x, t, s) \
  a += (x) + (t);                               \
  a += c ^ (b | ~d);                            \
  a = Rotl(a, s) + b;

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

  QUARVEL_MD5_STEP_F(a, b, c, d, x[0], 0xd76aa478, 7)
  QUARVEL_MD5_STEP_F(d, a, b, c, x[1], 0xe8c7b756, 12)
  QUARVEL_MD5_STEP_F(c, d, a, b, x[2], 0x242070db, 17)
  QUARVEL_MD5_STEP_F(b, c, d, a, x[3], 0xc1bdceee, 22)
  QUARVEL_MD5_STEP_F(a, b, c, d, x[4], 0xf57c0faf, 7)
  QUARVEL_MD5_STEP_F(d, a, b, c, x[5], 0x4787c62a, 12)
  QUARVEL_MD5_STEP_F(c, d, a, b, x[6], 0xa8304613, 17)
  QUARVEL_MD5_STEP_F(b, c, d, a, x[7], 0xfd469501, 22)
  QUARVEL_MD5_STEP_F(a, b, c, d, x[8], 0x698098d8, 7)
  QUARVEL_MD5_STEP_F(d, a, b, c, x[9], 0x8b44f7af, 12)
  QUARVEL_MD5_STEP_F(c, d, a, b, x[10], 0xffff5bb1, 17)
  QUARVEL_MD5_STEP_F(b, c, d, a, x[11], 0x895cd7be, 22)
  QUARVEL_MD5_STEP_F(a, b, c, d, x[12], 0x6b901122, 7)
  QUARVEL_MD5_STEP_F(d, a, b, c, x[13], 0xfd987193, 12)
  QUARVEL_MD5_STEP_F(c, d, a, b, x[14], 0xa679438e, 17)
  QUARVEL_MD5_STEP_F(b, c, d, a, x[15], 0x49b40821, 22)

  QUARVEL_MD5_STEP_G(a, b, c, d, x[1], 0xf61e2562, 5)
  QUARVEL_MD5_STEP_G(d, a, b, c, x[6], 0xc040b340, 9)
  QUARVEL_MD5_STEP_G(c, d, a, b, x[11], 0x265e5a51, 14)
  QUARVEL_MD5_STEP_G(b, c, d, a, x[0], 0xe9b6c7aa, 20)
  QUARVEL_MD5_STEP_G(a, b, c, d, x[5], 0xd62f105d, 5)
  QUARVEL_MD5_STEP_G(d, a, b, c, x[10], 0x02441453, 9)
  QUARVEL_MD5_STEP_G(c, d, a, b, x[15], 0xd8a1e681, 14)
  QUARVEL_MD5_STEP_G(b, c, d, a, x[4], 0xe7d3fbc8, 20)
  QUARVEL_MD5_STEP_G(a, b, c, d, x[9], 0x21e1cde6, 5)
  QUARVEL_MD5_STEP_G(d, a, b, c, x[14], 0xc33707d6, 9)
  QUARVEL_MD5_STEP_G(c, d, a, b, x[3], 0xf4d50d87, 14)
  QUARVEL_MD5_STEP_G(b, c, d, a, x[8], 0x455a14ed, 20)
  QUARVEL_MD5_STEP_G(a, b, c, d, x[13], 0xa9e3e905, 5)
  QUARVEL_MD5_STEP_G(d, a, b, c, x[2], 0xfcefa3f8, 9)
  QUARVEL_MD5_STEP_G(c, d, a, b, x[7], 0x676f02d9, 14)
  QUARVEL_MD5_STEP_G(b, c, d, a, x[12], 0x8d2a4c8a, 20)

  QUARVEL_MD5_STEP_H(a, b, c, d, x[5], 0xfffa3942, 4)
  QUARVEL_MD5_STEP_H(d, a, b, c, x[8], 0x8771f681, 11)
  QUARVEL_MD5_STEP_H(c, d, a, b, x[11], 0x6d9d6122, 16)
  QUARVEL_MD5_STEP_H(b, c, d, a, x[14], 0xfde5380c, 23)
  QUARVEL_MD5_STEP_H(a, b, c, d, x[1], 0xa4beea44, 4)
  QUARVEL_MD5_STEP_H(d, a, b, c, x[4], 0x4bdecfa9, 11)
  QUARVEL_MD5_STEP_H(c, d, a, b, x[7], 0xf6bb4b60, 16)
  QUARVEL_MD5_STEP_H(b, c, d, a, x[10], 0xbebfbc70, 23)
  QUARVEL_MD5_STEP_H(a, b, c, d, x[13], 0x289b7ec6, 4)
  QUARVEL_MD5_STEP_H(d, a, b, c, x[0], 0xeaa127fa, 11)
  QUARVEL_MD5_STEP_H(c, d, a, b, x[3], 0xd4ef3085, 16)
  QUARVEL_MD5_STEP_H(b, c, d, a, x[6], 0x04881d05, 23)
  QUARVEL_MD5_STEP_H(a, b, c, d, x[9], 0xd9d4d039, 4)
  QUARVEL_MD5_STEP_H(d, a, b, c, x[12], 0xe6db99e5, 11)
  QUARVEL_MD5_STEP_H(c, d, a, b, x[15], 0x1fa27cf8, 16)
  QUARVEL_MD5_STEP_H(b, c, d, a, x[2], 0xc4ac5665, 23)

  QUARVEL_MD5_STEP_I(a, b, c, d, x[0], 0xf4292244, 6)
  QUARVEL_MD5_STEP_I(d, a, b, c, x[7], 0x432aff97, 10)
  QUARVEL_MD5_STEP_I(c, d, a, b, x[14], 0xab9423a7, 15)
  QUARVEL_MD5_STEP_I(b, c, d, a, x[5], 0xfc93a039, 21)
  QUARVEL_MD5_STEP_I(a, b, c, d, x[12], 0x655b59c3, 6)
  QUARVEL_MD5_STEP_I(d, a, b, c, x[3], 0x8f0ccc92, 10)
  QUARVEL_MD5_STEP_I(c, d, a, b, x[10], 0xffeff47d, 15)
  QUARVEL_MD5_STEP_I(b, c, d, a, x[1], 0x85845dd1, 21)
  QUARVEL_MD5_STEP_I(a, b, c, d, x[8], 0x6fa87e4f, 6)
  QUARVEL_MD5_STEP_I(d, a, b, c, x[15], 0xfe2ce6e0, 10)
  QUARVEL_MD5_STEP_I(c, d, a, b, x[6], 0xa3014314, 15)
  QUARVEL_MD5_STEP_I(b, c, d, a, x[13], 0x4e0811a1, 21)
  QUARVEL_MD5_STEP_I(a, b, c, d, x[4], 0xf7537e82, 6)
  QUARVEL_MD5_STEP_I(d, a, b, c, x[11], 0xbd3af235, 10)
  QUARVEL_MD5_STEP_I(c, d, a, b, x[2], 0x2ad7d2bb, 15)
  QUARVEL_MD5_STEP_I(b, c, d, a, x[9], 0xeb86d391, 21)

  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

#undef QUARVEL_MD5_STEP_F
#undef QUARVEL_MD5_STEP_G
#undef QUARVEL_MD5_STEP_H
#undef QUARVEL_MD5_STEP_I

}  // namespace

void Md5::Start() {
  state_[0] = 0x67452301;
  state_[1] = 0xefcdab89;
  state_[2] = 0x98badcfe;
  state_[3] = 0x10325476;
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
  for (; size >= 64; data += 64, size -= 64) Transform(state_, data);
  if (size > 0) std::memcpy(block_, data, size);
}

Md5Digest Md5::Finish() {
  const uint64_t bits = bytes_ * 8;
  static constexpr uint8_t kPadding[64] = {0x80};
  const size_t used = size_t(bytes_ % 64);
  Add(kPadding, used < 56 ? 56 - used : 120 - used);
  uint8_t length[8];
  for (int i = 0; i < 8; ++i) length[i] = uint8_t(bits >> (8 * i));
  Add(length, 8);
  Md5Digest digest;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) digest[4 * i + j] = uint8_t(state_[i] >> (8 * j));
  }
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
