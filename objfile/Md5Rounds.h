#pragma once
// The 64 steps of MD5's compression function (RFC 1321) for every kernel.
//
// QUARVEL_MD5_ROUNDS() runs all of them over the includer's state variables a, b, c, d
// and its 16 message words x[0] to x[15], all of one type: uint32_t for one message, or
// a vector of uint32_t (the compiler's vector extension, whose operators work lane by
// lane) for several messages side by side.

#define QUARVEL_MD5_ROTL(v, s) (((v) << (s)) | ((v) >> (32 - (s))))

// The four round functions in the forms that need the fewest dependent steps: the sum
// of the word and the constant does not wait for b; G's two halves never share a bit,
// so they are added instead of ORed and the half that does not wait for b starts early.
#define QUARVEL_MD5_F(a, b, c, d, k, t, s) \
  a += ((c ^ d) & b) ^ d;                  \
  a += x[k] + uint32_t(t);                 \
  a = QUARVEL_MD5_ROTL(a, s) + b;
#define QUARVEL_MD5_G(a, b, c, d, k, t, s) \
  a += x[k] + uint32_t(t) + (c & ~d);      \
  a += b & d;                              \
  a = QUARVEL_MD5_ROTL(a, s) + b;
#define QUARVEL_MD5_H(a, b, c, d, k, t, s) \
  a += (b ^ c ^ d) + x[k] + uint32_t(t);   \
  a = QUARVEL_MD5_ROTL(a, s) + b;
#define QUARVEL_MD5_I(a, b, c, d, k, t, s) \
  a += x[k] + uint32_t(t);                 \
  a += c ^ (b | ~d);                       \
  a = QUARVEL_MD5_ROTL(a, s) + b;

#define QUARVEL_MD5_ROUNDS() QUARVEL_MD5_STEPS(QUARVEL_MD5_F, QUARVEL_MD5_G, QUARVEL_MD5_H, QUARVEL_MD5_I)

// The steps in order: F(a, b, c, d, word, constant, shift) and so on, the step's round
// function naming the macro.
#define QUARVEL_MD5_STEPS(F, G, H, I) \
  F(a, b, c, d, 0, 0xd76aa478, 7) \
  F(d, a, b, c, 1, 0xe8c7b756, 12) \
  F(c, d, a, b, 2, 0x242070db, 17) \
  F(b, c, d, a, 3, 0xc1bdceee, 22) \
  F(a, b, c, d, 4, 0xf57c0faf, 7) \
  F(d, a, b, c, 5, 0x4787c62a, 12) \
  F(c, d, a, b, 6, 0xa8304613, 17) \
  F(b, c, d, a, 7, 0xfd469501, 22) \
  F(a, b, c, d, 8, 0x698098d8, 7) \
  F(d, a, b, c, 9, 0x8b44f7af, 12) \
  F(c, d, a, b, 10, 0xffff5bb1, 17) \
  F(b, c, d, a, 11, 0x895cd7be, 22) \
  F(a, b, c, d, 12, 0x6b901122, 7) \
  F(d, a, b, c, 13, 0xfd987193, 12) \
  F(c, d, a, b, 14, 0xa679438e, 17) \
  F(b, c, d, a, 15, 0x49b40821, 22) \
  G(a, b, c, d, 1, 0xf61e2562, 5) \
  G(d, a, b, c, 6, 0xc040b340, 9) \
  G(c, d, a, b, 11, 0x265e5a51, 14) \
  G(b, c, d, a, 0, 0xe9b6c7aa, 20) \
  G(a, b, c, d, 5, 0xd62f105d, 5) \
  G(d, a, b, c, 10, 0x02441453, 9) \
  G(c, d, a, b, 15, 0xd8a1e681, 14) \
  G(b, c, d, a, 4, 0xe7d3fbc8, 20) \
  G(a, b, c, d, 9, 0x21e1cde6, 5) \
  G(d, a, b, c, 14, 0xc33707d6, 9) \
  G(c, d, a, b, 3, 0xf4d50d87, 14) \
  G(b, c, d, a, 8, 0x455a14ed, 20) \
  G(a, b, c, d, 13, 0xa9e3e905, 5) \
  G(d, a, b, c, 2, 0xfcefa3f8, 9) \
  G(c, d, a, b, 7, 0x676f02d9, 14) \
  G(b, c, d, a, 12, 0x8d2a4c8a, 20) \
  H(a, b, c, d, 5, 0xfffa3942, 4) \
  H(d, a, b, c, 8, 0x8771f681, 11) \
  H(c, d, a, b, 11, 0x6d9d6122, 16) \
  H(b, c, d, a, 14, 0xfde5380c, 23) \
  H(a, b, c, d, 1, 0xa4beea44, 4) \
  H(d, a, b, c, 4, 0x4bdecfa9, 11) \
  H(c, d, a, b, 7, 0xf6bb4b60, 16) \
  H(b, c, d, a, 10, 0xbebfbc70, 23) \
  H(a, b, c, d, 13, 0x289b7ec6, 4) \
  H(d, a, b, c, 0, 0xeaa127fa, 11) \
  H(c, d, a, b, 3, 0xd4ef3085, 16) \
  H(b, c, d, a, 6, 0x04881d05, 23) \
  H(a, b, c, d, 9, 0xd9d4d039, 4) \
  H(d, a, b, c, 12, 0xe6db99e5, 11) \
  H(c, d, a, b, 15, 0x1fa27cf8, 16) \
  H(b, c, d, a, 2, 0xc4ac5665, 23) \
  I(a, b, c, d, 0, 0xf4292244, 6) \
  I(d, a, b, c, 7, 0x432aff97, 10) \
  I(c, d, a, b, 14, 0xab9423a7, 15) \
  I(b, c, d, a, 5, 0xfc93a039, 21) \
  I(a, b, c, d, 12, 0x655b59c3, 6) \
  I(d, a, b, c, 3, 0x8f0ccc92, 10) \
  I(c, d, a, b, 10, 0xffeff47d, 15) \
  I(b, c, d, a, 1, 0x85845dd1, 21) \
  I(a, b, c, d, 8, 0x6fa87e4f, 6) \
  I(d, a, b, c, 15, 0xfe2ce6e0, 10) \
  I(c, d, a, b, 6, 0xa3014314, 15) \
  I(b, c, d, a, 13, 0x4e0811a1, 21) \
  I(a, b, c, d, 4, 0xf7537e82, 6) \
  I(d, a, b, c, 11, 0xbd3af235, 10) \
  I(c, d, a, b, 2, 0x2ad7d2bb, 15) \
  I(b, c, d, a, 9, 0xeb86d391, 21)
