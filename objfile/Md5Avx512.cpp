// MD5 of sixteen or thirty-two messages side by side, in the 32-bit lanes of one or two
// AVX-512 registers per state word. AVX-512 rotates a lane in one instruction and makes
// each round function of three words one instruction (a ternary logic table), so a step
// waits for fewer instructions than with AVX2, and a register holds twice the lanes.
// Only the functions marked for AVX-512 use it; Md5Many calls in here only when
// Md5Avx512Supported says that the processor has it.
#include "objfile/Md5Blocks.h"

#if QUARVEL_MD5_LANES

#include <immintrin.h>

#define QUARVEL_LANE_TARGET __attribute__((target("avx512f")))
#include "objfile/Md5LaneKernel.h"

namespace quarvel {

namespace {

using V16 = uint32_t __attribute__((vector_size(64)));

QUARVEL_LANE_TARGET inline __m128i Load128(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Lanes j, j + 4, j + 8 and j + 12's 16 bytes at `offset`, one in each quarter.
QUARVEL_LANE_TARGET inline __m512i LoadFour(const uint8_t* const* lanes, size_t j, size_t offset) {
  __m512i v = _mm512_zextsi128_si512(Load128(lanes[j] + offset));
  v = _mm512_inserti32x4(v, Load128(lanes[j + 4] + offset), 1);
  v = _mm512_inserti32x4(v, Load128(lanes[j + 8] + offset), 2);
  return _mm512_inserti32x4(v, Load128(lanes[j + 12] + offset), 3);
}

// Words 4q to 4q + 3 of sixteen lanes, turned so that x[i] holds word 4q + i of every lane
// (lane 4m + r at element 4m + r).
// (The unpacks are the zero-masked forms with every lane kept: GCC 12's plain forms pass
// an undefined register on and warn of it.)
QUARVEL_LANE_TARGET inline void LoadWords(const uint8_t* const* lanes, size_t offset, V16* x) {
  constexpr __mmask16 all32 = 0xFFFF;
  constexpr __mmask8 all64 = 0xFF;
  const __m512i r0 = LoadFour(lanes, 0, offset), r1 = LoadFour(lanes, 1, offset);
  const __m512i r2 = LoadFour(lanes, 2, offset), r3 = LoadFour(lanes, 3, offset);
  const __m512i t0 = _mm512_maskz_unpacklo_epi32(all32, r0, r1), t1 = _mm512_maskz_unpacklo_epi32(all32, r2, r3);
  const __m512i t2 = _mm512_maskz_unpackhi_epi32(all32, r0, r1), t3 = _mm512_maskz_unpackhi_epi32(all32, r2, r3);
  x[0] = V16(_mm512_maskz_unpacklo_epi64(all64, t0, t1));
  x[1] = V16(_mm512_maskz_unpackhi_epi64(all64, t0, t1));
  x[2] = V16(_mm512_maskz_unpacklo_epi64(all64, t2, t3));
  x[3] = V16(_mm512_maskz_unpackhi_epi64(all64, t2, t3));
}

}  // namespace

QUARVEL_LANE_TARGET void Md5BlocksAvx512(Md5LaneState<32>& state, size_t groups, const uint8_t* const lanes[],
                                         size_t blocks) {
  if (groups == 2) return LaneBlocks<V16, 16, 2, LoadWords>(state, lanes, blocks);
  LaneBlocks<V16, 16, 1, LoadWords>(state, lanes, blocks);
}

bool Md5Avx512Supported() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f");
}

}  // namespace quarvel

#endif
