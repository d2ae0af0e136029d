// MD5 of eight or sixteen messages side by side, in the 32-bit lanes of one or two AVX2
// registers per state word. Only the functions marked for AVX2 use it, so the rest of
// the program stays plain x86-64; Md5Many calls in here only when Md5Avx2Supported says
// that the processor has it.
#include "objfile/Md5Blocks.h"

#if QUARVEL_MD5_LANES

#include <immintrin.h>

#define QUARVEL_LANE_TARGET __attribute__((target("avx2")))
#include "objfile/Md5LaneKernel.h"

namespace quarvel {

namespace {

using V8 = uint32_t __attribute__((vector_size(32)));

QUARVEL_LANE_TARGET inline __m128i Load128(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Lane j's 16 bytes at `offset` in the low half, lane j + 4's in the high half.
QUARVEL_LANE_TARGET inline __m256i LoadPair(const uint8_t* const* lanes, size_t j, size_t offset) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(Load128(lanes[j] + offset)), Load128(lanes[j + 4] + offset), 1);
}

// Words 4q to 4q + 3 of eight lanes, turned so that x[i] holds word 4q + i of every lane
// (lanes 0 to 3 in the low half, 4 to 7 in the high half).
QUARVEL_LANE_TARGET inline void LoadWords(const uint8_t* const* lanes, size_t offset, V8* x) {
  const __m256i r0 = LoadPair(lanes, 0, offset), r1 = LoadPair(lanes, 1, offset);
  const __m256i r2 = LoadPair(lanes, 2, offset), r3 = LoadPair(lanes, 3, offset);
  const __m256i t0 = _mm256_unpacklo_epi32(r0, r1), t1 = _mm256_unpacklo_epi32(r2, r3);
  const __m256i t2 = _mm256_unpackhi_epi32(r0, r1), t3 = _mm256_unpackhi_epi32(r2, r3);
  x[0] = V8(_mm256_unpacklo_epi64(t0, t1));
  x[1] = V8(_mm256_unpackhi_epi64(t0, t1));
  x[2] = V8(_mm256_unpacklo_epi64(t2, t3));
  x[3] = V8(_mm256_unpackhi_epi64(t2, t3));
}

}  // namespace

QUARVEL_LANE_TARGET void Md5BlocksAvx2(Md5LaneState<16>& state, size_t groups, const uint8_t* const lanes[],
                                       size_t blocks) {
  if (groups == 2) return LaneBlocks<V8, 8, 2, LoadWords>(state, lanes, blocks);
  LaneBlocks<V8, 8, 1, LoadWords>(state, lanes, blocks);
}

bool Md5Avx2Supported() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

}  // namespace quarvel

#endif
