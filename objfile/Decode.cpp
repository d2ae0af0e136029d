// Decoding of a data chunk. Each thread keeps its own working areas of kDecodeLimit
// bytes (and a little slack), set aside at its first decode and reused afterwards.
//
// The passes are straight loops over the codes: literals and runs are written as whole
// 16-byte blocks where the chunk and the area leave room, and a repeat is one 8-byte
// store whatever its distance. Bytes written past the current end of the output are
// scratch: the next code overwrites them, and nothing reads them before that.
#include <bit>
#include <cstring>
#include <memory>

#include "objfile/ObjectFile.h"

namespace quarvel {

namespace {

// Room past kDecodeLimit for the block stores near the end of the output.
constexpr size_t kAreaSlack = 256;

struct WorkArea {
  std::unique_ptr<uint8_t[]> bytes;
  uint8_t* Get() {
    // Left uninitialised on purpose: pages a thread never writes stay unused.
    if (!bytes) bytes.reset(new uint8_t[kDecodeLimit + kAreaSlack]);
    return bytes.get();
  }
};

thread_local WorkArea tRleArea;     // the run-length output (and the Rotate output)
thread_local WorkArea tRepeatArea;  // the repeat pass's result

inline uint64_t Load64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
inline void Store64(uint8_t* p, uint64_t v) { std::memcpy(p, &v, 8); }
inline void Copy16(uint8_t* dst, const uint8_t* src) {
  uint8_t block[16];
  std::memcpy(block, src, 16);
  std::memcpy(dst, block, 16);
}

// Run-length decoding into `work` (kDecodeLimit bytes and the slack). The output stays
// below kDecodeLimit: a literal or run that would bring it to kDecodeLimit fails.
bool DecodeRle(const uint8_t* chunk, uint32_t length, uint8_t* work, size_t& produced) {
  size_t in = 0, out = 0;
  while (in < length) {
    const uint8_t code = chunk[in++];
    if (code < 0x80) {
      const size_t count = size_t(code) + 1;
      const size_t left = length - in;
      if (left < count) return false;
      if (out + count >= kDecodeLimit) return false;
      if (count <= 32 && left >= 32) {
        // Two blocks whatever the count up to 32: one branch that rarely changes its way.
        Copy16(work + out, chunk + in);
        Copy16(work + out + 16, chunk + in + 16);
      } else if (left >= 128) {
        // A whole 128-byte block (the longest literal): no loop, no call.
        for (size_t k = 0; k < 128; k += 16) Copy16(work + out + k, chunk + in + k);
      } else {
        std::memcpy(work + out, chunk + in, count);
      }
      in += count;
      out += count;
    } else if (code >= 0x82) {
      if (in >= length) return false;
      const size_t count = 257 - size_t(code);
      if (out + count >= kDecodeLimit) return false;
      const uint64_t fill = uint64_t(chunk[in++]) * 0x0101010101010101ull;
      uint8_t* dst = work + out;
      Store64(dst, fill);
      Store64(dst + 8, fill);
      if (count > 16) {
        // A whole 128-byte block (the longest run is 127): no loop, no call.
        for (size_t k = 16; k < 128; k += 16) {
          Store64(dst + k, fill);
          Store64(dst + k + 8, fill);
        }
      }
      out += count;
    } else {
      return false;  // 0x80 and 0x81 are not run codes
    }
  }
  produced = out;
  return true;
}

// For a repeat of distance d, the 8 bytes it writes are source byte i % d for i = 0..7:
// the first d source bytes, kept by the mask and copied up the word by the multiplier.
// From distance 8 on, the 8 source bytes are all before the output's end and are taken
// as they are.
struct RepeatSpread {
  uint64_t mask;
  uint64_t multiplier;
};
constexpr RepeatSpread MakeSpread(unsigned d) {
  if (d >= 8) return {~0ull, 1};
  uint64_t multiplier = 0;
  for (unsigned at = 0; at < 8; at += d) multiplier |= 1ull << (8 * at);
  return {(1ull << (8 * d)) - 1, multiplier};
}
constexpr auto kSpreads = [] {
  struct Table { RepeatSpread by[33]; } table{};
  for (unsigned d = 0; d <= 32; ++d) table.by[d] = MakeSpread(d == 0 ? 8 : d);
  return table;
}();

// The repeat pass over the run-length output `codes` into `work` (kDecodeLimit bytes and
// the slack); a result of exactly kDecodeLimit bytes is accepted.
//
// The last 8 bytes of the result are also kept in a register (the newest in its top
// byte), so that a repeat from at most 8 bytes back takes them from there: reading them
// back from memory right after they were stored would wait for the stores to settle.
bool DecodeRepeat(const uint8_t* codes, size_t size, uint8_t* work, size_t& produced) {
  size_t in = 0, out = 0;
  uint64_t last = 0;
  while (in < size) {
    const uint8_t code = codes[in++];
    if (code == 0xFF) {
      if (in >= size || out >= kDecodeLimit) return false;
      const uint8_t byte = codes[in++];
      work[out++] = byte;
      last = (last >> 8) | (uint64_t(byte) << 56);
      continue;
    }
    const size_t count = size_t(code & 7) + 1;
    const size_t distance = 32 - size_t(code >> 3);
    if (out < distance || out + count > kDecodeLimit) return false;
    uint8_t* dst = work + out;
    if constexpr (std::endian::native == std::endian::little) {
      const uint64_t source = distance <= 8 ? last >> (8 * (8 - distance)) : Load64(dst - distance);
      const RepeatSpread spread = kSpreads.by[distance];
      const uint64_t bytes = (source & spread.mask) * spread.multiplier;
      Store64(dst, bytes);
      const unsigned shift = unsigned(8 * count);  // 8 to 64
      last = ((last >> (shift - 1)) >> 1) | (bytes << (64 - shift));
    } else {
      for (size_t i = 0; i < count; ++i) dst[i] = work[out + i - distance];  // ascending: may re-read its own output
    }
    out += count;
  }
  produced = out;
  return true;
}

// Byte i rotated right by 1, 3, 5, 7, 1, ... bits. Four bytes per step with constant
// counts: plain enough for the compiler to spread over vector registers.
void DecodeRotate(const uint8_t* chunk, uint32_t length, uint8_t* out) {
  auto rotr = [](uint8_t b, unsigned n) { return uint8_t((b >> n) | (b << (8 - n))); };
  size_t i = 0;
  for (; i + 4 <= length; i += 4) {
    out[i] = rotr(chunk[i], 1);
    out[i + 1] = rotr(chunk[i + 1], 3);
    out[i + 2] = rotr(chunk[i + 2], 5);
    out[i + 3] = rotr(chunk[i + 3], 7);
  }
  for (; i < length; ++i) out[i] = rotr(chunk[i], unsigned(1 + 2 * (i % 4)));
}

}  // namespace

bool ChunkLengthDecodable(uint8_t encoding, uint32_t length) {
  if (length == 0) return false;
  switch (encoding) {
    case Uncompressed: return true;
    case Rle:
    case RleRepeat: return length <= kLongestRunLengthChunk;
    case Rotate: return length < kDecodeLimit;
    default: return false;
  }
}

bool DecodeChunkView(uint8_t encoding, const uint8_t* chunk, uint32_t length, std::span<const uint8_t>& decoded) {
  decoded = {};
  if (length == 0 || !chunk) return false;
  switch (encoding) {
    case Uncompressed:
      decoded = {chunk, length};
      return true;
    case Rle: {
      uint8_t* work = tRleArea.Get();
      size_t size = 0;
      if (!DecodeRle(chunk, length, work, size)) return false;
      decoded = {work, size};
      return true;
    }
    case RleRepeat: {
      uint8_t* codes = tRleArea.Get();
      size_t codeSize = 0;
      if (!DecodeRle(chunk, length, codes, codeSize)) return false;
      uint8_t* work = tRepeatArea.Get();
      size_t size = 0;
      if (!DecodeRepeat(codes, codeSize, work, size)) return false;
      decoded = {work, size};
      return true;
    }
    case Rotate: {
      if (length >= kDecodeLimit) return false;
      uint8_t* work = tRleArea.Get();
      DecodeRotate(chunk, length, work);
      decoded = {work, length};
      return true;
    }
    default:
      return false;
  }
}

bool DecodeChunk(uint8_t encoding, const uint8_t* chunk, uint32_t length, std::vector<uint8_t>& out) {
  if (encoding == Rotate && chunk && length != 0 && length < kDecodeLimit) {
    out.resize(length);  // straight into the caller's buffer: no copy afterwards
    DecodeRotate(chunk, length, out.data());
    return true;
  }
  std::span<const uint8_t> decoded;
  if (!DecodeChunkView(encoding, chunk, length, decoded)) return false;
  out.assign(decoded.begin(), decoded.end());
  return true;
}

}  // namespace quarvel
