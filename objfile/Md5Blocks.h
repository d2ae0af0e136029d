#pragma once
// The MD5 compression function over whole 64-byte blocks: one message at a time, and
// several side by side in vector lanes. Used by Md5.cpp and Md5Many.cpp only.
#include <cstddef>
#include <cstdint>

#include "objfile/Md5.h"

// The lane kernels exist where the compiler can target x86 vector units: SSE2 is part
// of every x86-64 processor, AVX2 is chosen at run time.
#if (defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__))) && (defined(__GNUC__) || defined(__clang__))
#define QUARVEL_MD5_LANES 1
#else
#define QUARVEL_MD5_LANES 0
#endif

namespace quarvel {

// MD5's four state words of `Lanes` messages, word-major: word[w][lane]. A kernel loads
// each word of every lane as one vector.
template <size_t Lanes>
struct Md5LaneState {
  uint32_t word[4][Lanes];
};

// The state every message starts from.
constexpr uint32_t kMd5Start[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};

// Runs `blocks` consecutive 64-byte blocks from `data` through the compression function.
void Md5BlocksScalar(uint32_t state[4], const uint8_t* data, size_t blocks);

// The last one or two blocks of a message of `totalBytes` bytes: its final `restSize`
// bytes (below 64) from `rest`, the padding and the length. Returns the number of
// blocks written to `out`.
size_t Md5FinalBlocks(const uint8_t* rest, size_t restSize, uint64_t totalBytes, uint8_t out[128]);

// The digest of a finished state: its words' bytes, lowest first.
Md5Digest Md5DigestOf(const uint32_t state[4]);

#if QUARVEL_MD5_LANES
// Runs `blocks` consecutive 64-byte blocks of the first 4 * groups (SSE2), 8 * groups
// (AVX2) or 16 * groups (AVX-512) lanes: lane j reads from lanes[j] onward and updates column j of `state`.
// `groups` is 1 or 2: a second register of lanes runs in the gaps that the first one's
// chain of dependent steps leaves, for little more time than one. The pointers need no
// alignment.
void Md5BlocksSse2(Md5LaneState<8>& state, size_t groups, const uint8_t* const lanes[], size_t blocks);
void Md5BlocksAvx2(Md5LaneState<16>& state, size_t groups, const uint8_t* const lanes[], size_t blocks);

// The same with 16 lanes a register (AVX-512F).
void Md5BlocksAvx512(Md5LaneState<32>& state, size_t groups, const uint8_t* const lanes[], size_t blocks);

// Whether the processor (and the system, which must save the wide registers) runs AVX2,
// and AVX-512F.
bool Md5Avx2Supported();
bool Md5Avx512Supported();
#endif

}  // namespace quarvel
