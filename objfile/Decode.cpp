// Decoding of a data chunk. Each thread keeps its own working areas of kDecodeLimit
// bytes, set aside at its first decode and reused afterwards; the result is then copied
// once into the caller's buffer at its exact length.
#include <cstring>
#include <memory>

#include "objfile/ObjectFile.h"

namespace {

struct WorkArea {
  std::unique_ptr<uint8_t[]> bytes;
  uint8_t* Get() {
    if (!bytes) bytes.reset(new uint8_t[kDecodeLimit]);  // left uninitialised on purpose
    return bytes.get();
  }
};

thread_local WorkArea tRleArea;     // the run-length output
thread_local WorkArea tRepeatArea;  // the repeat pass's result

// Run-length decoding into `work` (kDecodeLimit bytes). The output stays below
// kDecodeLimit: a literal or run that would bring it to kDecodeLimit fails.
bool DecodeRle(const uint8_t* chunk, uint32_t length, uint8_t* work, size_t& produced) {
  size_t in = 0, out = 0;
  while (in < length) {
    const uint8_t code = chunk[in++];
    if (code < 0x80) {
      const size_t count = size_t(code) + 1;
      if (length - in < count) return false;
      if (out + count >= kDecodeLimit) return false;
      std::memcpy(work + out, chunk + in, count);
      in += count;
      out += count;
    } else if (code >= 0x82) {
      if (in >= length) return false;
      const size_t count = 257 - size_t(code);
      if (out + count >= kDecodeLimit) return false;
      std::memset(work + out, chunk[in++], count);
      out += count;
    } else {
      return false;  // 0x80 and 0x81 are not run codes
    }
  }
  produced = out;
  return true;
}

// The repeat pass over the run-length output `codes` into `work` (kDecodeLimit bytes);
// a result of exactly kDecodeLimit bytes is accepted.
bool DecodeRepeat(const uint8_t* codes, size_t size, uint8_t* work, size_t& produced) {
  size_t in = 0, out = 0;
  while (in < size) {
    const uint8_t code = codes[in++];
    if (code == 0xFF) {
      if (in >= size || out >= kDecodeLimit) return false;
      work[out++] = codes[in++];
      continue;
    }
    const size_t count = size_t(code & 7) + 1;
    const size_t distance = 32 - size_t(code >> 3);
    if (out < distance || out + count > kDecodeLimit) return false;
    uint8_t* dst = work + out;
    const uint8_t* src = dst - distance;
    if (distance >= 8 && out + 8 <= kDecodeLimit) {
      // No overlap within 8 bytes: copy a whole word; bytes past `count` are scratch
      // that the following codes overwrite.
      std::memcpy(dst, src, 8);
    } else {
      for (size_t i = 0; i < count; ++i) dst[i] = src[i];  // ascending: may re-read its own output
    }
    out += count;
  }
  produced = out;
  return true;
}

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

bool DecodeChunk(uint8_t encoding, const uint8_t* chunk, uint32_t length, std::vector<uint8_t>& out) {
  if (length == 0 || !chunk) return false;
  switch (encoding) {
    case Uncompressed:
      out.assign(chunk, chunk + length);
      return true;
    case Rle: {
      uint8_t* work = tRleArea.Get();
      size_t size = 0;
      if (!DecodeRle(chunk, length, work, size)) return false;
      out.assign(work, work + size);
      return true;
    }
    case RleRepeat: {
      uint8_t* codes = tRleArea.Get();
      size_t codeSize = 0;
      if (!DecodeRle(chunk, length, codes, codeSize)) return false;
      uint8_t* work = tRepeatArea.Get();
      size_t size = 0;
      if (!DecodeRepeat(codes, codeSize, work, size)) return false;
      out.assign(work, work + size);
      return true;
    }
    case Rotate:
      if (length >= kDecodeLimit) return false;
      out.resize(length);
      DecodeRotate(chunk, length, out.data());
      return true;
    default:
      return false;
  }
}
