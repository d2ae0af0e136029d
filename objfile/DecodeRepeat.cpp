// The repeat pass of RleRepeat decoding. Code 0xFF and the byte after it is a literal;
// any other code c copies (c & 7) + 1 bytes from 32 - (c >> 3) bytes back, one at a time
// in ascending order, so a repeat nearer than its count repeats its own bytes.
//
// Two loops share the work. The plain loop takes one code at a time and checks every
// rule: it decodes the first codes, the last ones and whatever comes near the size
// limit. In between, where no rule can fail, the block loop (x86-64) looks at 64 code
// bytes at once. Where they hold many literals (image data, where literals and repeats
// alternate every few bytes and no branch predictor guesses which comes next), it finds
// the repeat codes from bit masks, copies the literals between two repeats as one block
// and chooses each repeat's source with masks rather than branches. Where they hold few
// (run-heavy data), it takes them code after code without the checks.
//
// The newest 8 bytes of the result are also kept in a register (the newest in its top
// byte), so that a repeat from at most 8 bytes back takes them from there: reading them
// back from memory right after they were stored would wait for the stores to settle.
#include "objfile/DecodeRepeat.h"

#include <bit>

#include "objfile/ObjectFile.h"
#include "objfile/UnalignedWords.h"

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#define QUARVEL_REPEAT_BLOCKS 1
#else
#define QUARVEL_REPEAT_BLOCKS 0
#endif

namespace quarvel {

namespace {

constexpr uint8_t kLiteralCode = 0xFF;

// A block of 64 code bytes with at most this many 0xFF bytes goes code after code (its
// literals are few, and a branch on each code's kind mostly guesses right): run-heavy
// data. Image data has two or three times as many.
constexpr int kFewLiterals = 12;

// Everything a repeat code means, looked up at once. For a repeat of distance d the 8
// bytes it writes are source byte i % d for i = 0..7: the first d source bytes, kept by
// the mask and copied up the word by the multiplier. From distance 8 on they are the 8
// bytes that start d back, as they are (mask all ones, multiplier 1).
struct RepeatStep {
  uint64_t nearMask;    // near (d <= 8): the source mask, applied to the newest bytes; else 0
  uint64_t farMask;     // far: all ones, applied to the bytes loaded from d back; near: 0
  uint64_t multiplier;
  uint8_t count;        // 1 to 8
  uint8_t distance;     // 1 to 32
  uint8_t back;         // what the block loop loads from: d back, or for a near repeat
                        // 32 back, bytes long settled (and not used)
  uint8_t lastShift;    // near: 8 * (8 - d), which brings the d newest bytes down
  uint8_t keepShift;    // 8 * count - 1: the newest bytes move down by count (with one more)
  uint8_t inShift;      // 64 - 8 * count: the repeat's bytes come in at the top
};
static_assert(sizeof(RepeatStep) == 32);

constexpr RepeatStep MakeStep(unsigned code) {
  RepeatStep step{};
  const unsigned count = (code & 7) + 1, distance = 32 - (code >> 3);
  const bool near = distance <= 8;
  uint64_t mask = ~0ull, multiplier = 1;
  if (distance < 8) {
    multiplier = 0;
    for (unsigned at = 0; at < 8; at += distance) multiplier |= 1ull << (8 * at);
    mask = (1ull << (8 * distance)) - 1;
  }
  step.nearMask = near ? mask : 0;
  step.farMask = near ? 0 : ~0ull;
  step.multiplier = multiplier;
  step.count = uint8_t(count);
  step.distance = uint8_t(distance);
  step.back = uint8_t(near ? 32 : distance);
  step.lastShift = uint8_t(near ? 8 * (8 - distance) : 0);
  step.keepShift = uint8_t(8 * count - 1);
  step.inShift = uint8_t(64 - 8 * count);
  return step;
}

constexpr auto kSteps = [] {
  struct Table { RepeatStep by[256]; } table{};
  for (unsigned code = 0; code < kLiteralCode; ++code) table.by[code] = MakeStep(code);
  return table;
}();

#if QUARVEL_REPEAT_BLOCKS
inline __m128i Load128(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// Bit i set: codes[i] is 0xFF, for 64 bytes.
inline uint64_t LiteralCodeBits(const uint8_t* codes) {
  const __m128i literal = _mm_set1_epi8(char(kLiteralCode));
  uint64_t bits = 0;
  for (int i = 0; i < 4; ++i) {
    const __m128i equal = _mm_cmpeq_epi8(Load128(codes + 16 * i), literal);
    bits |= uint64_t(unsigned(_mm_movemask_epi8(equal))) << (16 * i);
  }
  return bits;
}

// The second bytes of 16 code pairs: the bytes of 16 literals in a row.
inline __m128i LiteralBytes16(const uint8_t* pairs) {
  return _mm_packus_epi16(_mm_srli_epi16(Load128(pairs), 8), _mm_srli_epi16(Load128(pairs + 16), 8));
}
// The same of 8 pairs, as a word.
inline uint64_t LiteralBytes8(const uint8_t* pairs) {
  return uint64_t(_mm_cvtsi128_si64(_mm_packus_epi16(_mm_srli_epi16(Load128(pairs), 8), _mm_setzero_si128())));
}

// Among 64 code bytes whose 0xFF bytes are `ff`, the bytes that are a literal's byte
// (the byte after a literal code). `carry` in: the first of the 64 is one; out: the byte
// after the 64 is one. An 0xFF byte that is not a literal's byte is a literal code, so
// in a row of 0xFF bytes they pair off from its first: a row that starts on an even bit
// takes the odd bits as its literal bytes, one that starts on an odd bit the even ones,
// and the byte after the row is a literal's byte when the row's length is odd. Adding a
// row's first bit to the row carries out of its end, which clears the rows that start on
// odd bits and marks the byte after each of them.
inline uint64_t LiteralByteBits(uint64_t ff, uint64_t& carry) {
  constexpr uint64_t kEven = 0x5555555555555555ull;
  const uint64_t codes = ff & ~carry;
  const uint64_t follows = (codes << 1) | carry;  // after an 0xFF byte that is a literal code or its row's first
  const uint64_t oddStarts = codes & ~kEven & ~follows;
  const uint64_t sum = codes + oddStarts;
  carry = sum < codes;
  return (kEven ^ (sum << 1)) & follows;
}
#endif

class RepeatPass {
public:
  RepeatPass(const uint8_t* codes, size_t size, uint8_t* work) : codes_(codes), size_(size), work_(work) {}

  bool Run(size_t& produced) {
    // The block loop reads up to 16 code bytes before its position and 32 result bytes
    // before the end of the result.
    while (in_ < size_ && (in_ < 16 || out_ < 32)) {
      if (!Step<true>()) return false;
    }
#if QUARVEL_REPEAT_BLOCKS
    Blocks();
#endif
    while (in_ < size_) {
      if (!Step<true>()) return false;
    }
    produced = out_;
    return true;
  }

private:
  // One code: with every rule checked (false on a failure), or unchecked where Blocks
  // has shown that no rule can fail.
  template <bool kChecked>
  bool Step() {
    const uint8_t code = codes_[in_++];
    if (code == kLiteralCode) {
      if (kChecked && (in_ >= size_ || out_ >= kDecodeLimit)) return false;
      const uint8_t byte = codes_[in_++];
      work_[out_++] = byte;
      last_ = (last_ >> 8) | (uint64_t(byte) << 56);
      return true;
    }
    const RepeatStep& step = kSteps.by[code];
    if (kChecked && (out_ < step.distance || out_ + step.count > kDecodeLimit)) return false;
    uint8_t* dst = work_ + out_;
    if constexpr (std::endian::native == std::endian::little) {
      Repeat(step, dst, step.farMask ? Load64(dst - step.distance) : (last_ >> step.lastShift) & step.nearMask);
    } else {
      for (size_t i = 0; i < step.count; ++i) dst[i] = dst[i - step.distance];  // ascending: may re-read its own output
      out_ += step.count;
    }
    return true;
  }

  void Repeat(const RepeatStep& step, uint8_t* dst, uint64_t source) {
    const uint64_t bytes = source * step.multiplier;
    Store64(dst, bytes);
    last_ = ((last_ >> step.keepShift) >> 1) | (bytes << step.inShift);
    out_ += step.count;
  }

#if QUARVEL_REPEAT_BLOCKS
  // Blocks of 64 code bytes from in_ on, while the codes reach 32 bytes past the block
  // (what the literal copies read) and the block cannot bring the result to the limit:
  // every code byte adds at most 8 bytes, counted from in_ (literals still to be copied
  // may lie before the block). Every repeat here reaches back at most 32 bytes, within
  // the result. Leaves in_ at a code, with the literals after the last repeat still to
  // be decoded.
  void Blocks() {
    uint64_t carry = 0;  // in_ is a code
    for (size_t block = in_; block + 96 <= size_ && out_ + 8 * (block + 64 - in_) <= kDecodeLimit; block += 64) {
      const uint64_t ff = LiteralCodeBits(codes_ + block);
      if (std::popcount(ff) <= kFewLiterals) {
        // Few literals: code after code, where the branches mostly guess right.
        while (in_ < block + 64) Step<false>();
        carry = in_ - (block + 64);  // 1: the last pair's byte is the next block's first
        continue;
      }
      for (uint64_t repeats = ~ff & ~LiteralByteBits(ff, carry); repeats != 0; repeats &= repeats - 1) {
        const size_t at = block + size_t(std::countr_zero(repeats));
        CopyLiterals(at);
        const RepeatStep& step = kSteps.by[codes_[at]];
        uint8_t* dst = work_ + out_;
        // Both sources, and the masks keep the right one.
        const uint64_t source = ((last_ >> step.lastShift) & step.nearMask) | (Load64(dst - step.back) & step.farMask);
        Repeat(step, dst, source);
        in_ = at + 1;
      }
    }
  }

  // The literals from in_ up to the repeat code at `end`: (end - in_) / 2 pairs.
  void CopyLiterals(size_t end) {
    const size_t count = (end - in_) / 2;
    if (count == 0) return;
    size_t done = 0;
    do {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(work_ + out_ + done), LiteralBytes16(codes_ + in_ + 2 * done));
      done += 16;
    } while (done < count);
    // The newest 8 bytes: the last 8 literals, or fewer of them above the older bytes.
    const uint64_t final8 = LiteralBytes8(codes_ + end - 16);
    const unsigned shift = 8 * unsigned(count < 8 ? count : 7);
    const uint64_t fewer = (last_ >> shift) | (final8 & ~(~0ull >> shift));
    const uint64_t all = uint64_t(0) - uint64_t(count >= 8);
    last_ = (final8 & all) | (fewer & ~all);
    out_ += count;
  }
#endif

  const uint8_t* const codes_;
  const size_t size_;
  uint8_t* const work_;
  size_t in_ = 0;
  size_t out_ = 0;
  uint64_t last_ = 0;
};

}  // namespace

bool DecodeRepeatPass(const uint8_t* codes, size_t size, uint8_t* work, size_t& produced) {
  return RepeatPass(codes, size, work).Run(produced);
}

}  // namespace quarvel
