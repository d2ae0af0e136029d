#pragma once
// The body of the lane kernels, for Md5Sse2.cpp and Md5Avx2.cpp only. Each defines
// QUARVEL_LANE_TARGET (the function attribute of its instruction set, or nothing) and
// includes this once; the template has internal linkage, so each file gets its own copy
// built for its own instructions.
#include <cstring>

#include "objfile/Md5Blocks.h"
#include "objfile/Md5Rounds.h"

// One step for every group one after the other: the compiler keeps each group's state
// in registers, and the processor runs the groups' independent chains at the same time.
#define QUARVEL_MD5_GROUPS(STEP, a, b, c, d, k, t, s) \
  for (size_t g = 0; g < Groups; ++g) {               \
    const V* x = words[g];                            \
    STEP(a[g], b[g], c[g], d[g], k, t, s)             \
  }
#define QUARVEL_MD5_GROUPS_F(a, b, c, d, k, t, s) QUARVEL_MD5_GROUPS(QUARVEL_MD5_F, a, b, c, d, k, t, s)
#define QUARVEL_MD5_GROUPS_G(a, b, c, d, k, t, s) QUARVEL_MD5_GROUPS(QUARVEL_MD5_G, a, b, c, d, k, t, s)
#define QUARVEL_MD5_GROUPS_H(a, b, c, d, k, t, s) QUARVEL_MD5_GROUPS(QUARVEL_MD5_H, a, b, c, d, k, t, s)
#define QUARVEL_MD5_GROUPS_I(a, b, c, d, k, t, s) QUARVEL_MD5_GROUPS(QUARVEL_MD5_I, a, b, c, d, k, t, s)

namespace quarvel {
namespace {

// `blocks` blocks of `Groups` registers of `Width` lanes each, lanes 0 to Groups * Width
// - 1 of `state`. V is the compiler's vector of Width uint32_t; Load(lanes, offset, x)
// fills x[0..3] with message words 4q to 4q + 3 (offset 64 * block + 16 * q) of the
// Width lanes from lanes[0], word i of lane j in x[i][j].
template <typename V, size_t Width, size_t Groups, void (*Load)(const uint8_t* const*, size_t, V*), size_t Columns>
QUARVEL_LANE_TARGET void LaneBlocks(Md5LaneState<Columns>& state, const uint8_t* const lanes[], size_t blocks) {
  static_assert(sizeof(V) == 4 * Width && Groups * Width <= Columns);
  V a[Groups], b[Groups], c[Groups], d[Groups];
  for (size_t g = 0; g < Groups; ++g) {
    std::memcpy(&a[g], &state.word[0][Width * g], sizeof(V));
    std::memcpy(&b[g], &state.word[1][Width * g], sizeof(V));
    std::memcpy(&c[g], &state.word[2][Width * g], sizeof(V));
    std::memcpy(&d[g], &state.word[3][Width * g], sizeof(V));
  }
  for (size_t block = 0; block < blocks; ++block) {
    V words[Groups][16];
    for (size_t g = 0; g < Groups; ++g) {
      for (size_t q = 0; q < 4; ++q) Load(lanes + Width * g, 64 * block + 16 * q, words[g] + 4 * q);
    }
    V a0[Groups], b0[Groups], c0[Groups], d0[Groups];
    for (size_t g = 0; g < Groups; ++g) a0[g] = a[g], b0[g] = b[g], c0[g] = c[g], d0[g] = d[g];
    QUARVEL_MD5_STEPS(QUARVEL_MD5_GROUPS_F, QUARVEL_MD5_GROUPS_G, QUARVEL_MD5_GROUPS_H, QUARVEL_MD5_GROUPS_I)
    for (size_t g = 0; g < Groups; ++g) a[g] += a0[g], b[g] += b0[g], c[g] += c0[g], d[g] += d0[g];
  }
  for (size_t g = 0; g < Groups; ++g) {
    std::memcpy(&state.word[0][Width * g], &a[g], sizeof(V));
    std::memcpy(&state.word[1][Width * g], &b[g], sizeof(V));
    std::memcpy(&state.word[2][Width * g], &c[g], sizeof(V));
    std::memcpy(&state.word[3][Width * g], &d[g], sizeof(V));
  }
}

}  // namespace
}  // namespace quarvel
