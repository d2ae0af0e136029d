// MD5 of four or eight messages side by side, in the 32-bit lanes of one or two SSE2
// registers per state word (SSE2 is part of every x86-64 processor).
#include "objfile/Md5Blocks.h"

#if QUARVEL_MD5_LANES

#include <emmintrin.h>

#define QUARVEL_LANE_TARGET
#include "objfile/Md5LaneKernel.h"

namespace quarvel {

namespace {

using V4 = uint32_t __attribute__((vector_size(16)));

inline __m128i Load128(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// Words 4q to 4q + 3 of four lanes, turned so that x[i] holds word 4q + i of every lane.
inline void LoadWords(const uint8_t* const* lanes, size_t offset, V4* x) {
  const __m128i r0 = Load128(lanes[0] + offset), r1 = Load128(lanes[1] + offset);
  const __m128i r2 = Load128(lanes[2] + offset), r3 = Load128(lanes[3] + offset);
  const __m128i t0 = _mm_unpacklo_epi32(r0, r1), t1 = _mm_unpacklo_epi32(r2, r3);
  const __m128i t2 = _mm_unpackhi_epi32(r0, r1), t3 = _mm_unpackhi_epi32(r2, r3);
  x[0] = V4(_mm_unpacklo_epi64(t0, t1));
  x[1] = V4(_mm_unpackhi_epi64(t0, t1));
  x[2] = V4(_mm_unpacklo_epi64(t2, t3));
  x[3] = V4(_mm_unpackhi_epi64(t2, t3));
}

}  // namespace

void Md5BlocksSse2(Md5LaneState<8>& state, size_t groups, const uint8_t* const lanes[], size_t blocks) {
  if (groups == 2) return LaneBlocks<V4, 4, 2, LoadWords>(state, lanes, blocks);
  LaneBlocks<V4, 4, 1, LoadWords>(state, lanes, blocks);
}

}  // namespace quarvel

#endif
