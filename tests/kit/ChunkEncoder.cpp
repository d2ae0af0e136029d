#include "kit/ChunkEncoder.h"

#include <algorithm>
#include <cstddef>

namespace quarvel {

namespace {

constexpr size_t kMaxLiteral = 128;  // literal code 0x7F
constexpr size_t kMaxRun = 127;      // run code 0x82
constexpr size_t kMaxRepeatCount = 8;
constexpr size_t kMaxRepeatDistance = 32;
constexpr uint8_t kRepeatLiteral = 0xFF;

void FlushLiterals(std::vector<uint8_t>& out, std::span<const uint8_t> data, size_t from, size_t to) {
  while (from < to) {
    const size_t n = std::min(kMaxLiteral, to - from);
    out.push_back(uint8_t(n - 1));
    out.insert(out.end(), data.begin() + from, data.begin() + from + n);
    from += n;
  }
}

}  // namespace

std::vector<uint8_t> EncodeRle(std::span<const uint8_t> data) {
  std::vector<uint8_t> out;
  out.reserve(data.size() + data.size() / kMaxLiteral + 2);
  size_t literalStart = 0;
  size_t i = 0;
  while (i < data.size()) {
    size_t run = 1;
    while (i + run < data.size() && run < kMaxRun && data[i + run] == data[i]) ++run;
    if (run >= 2) {
      FlushLiterals(out, data, literalStart, i);
      out.push_back(uint8_t(257 - run));  // 2 -> 0xFF ... 127 -> 0x82
      out.push_back(data[i]);
      i += run;
      literalStart = i;
    } else {
      ++i;
    }
  }
  FlushLiterals(out, data, literalStart, data.size());
  return out;
}

std::vector<uint8_t> EncodeRepeatPass(std::span<const uint8_t> data) {
  std::vector<uint8_t> out;
  out.reserve(data.size() * 2);
  size_t i = 0;
  while (i < data.size()) {
    size_t bestCount = 0, bestDistance = 0;
    const size_t maxDistance = std::min(kMaxRepeatDistance, i);
    for (size_t d = 1; d <= maxDistance; ++d) {
      // Distance 1 with count 8 would be code 0xFF, which means a literal.
      const size_t limit = std::min(d == 1 ? kMaxRepeatCount - 1 : kMaxRepeatCount, data.size() - i);
      size_t n = 0;
      while (n < limit && data[i + n] == data[i + n - d]) ++n;
      if (n > bestCount) {
        bestCount = n;
        bestDistance = d;
      }
    }
    if (bestCount > 0) {
      out.push_back(uint8_t(((kMaxRepeatDistance - bestDistance) << 3) | (bestCount - 1)));
      i += bestCount;
    } else {
      out.push_back(kRepeatLiteral);
      out.push_back(data[i]);
      ++i;
    }
  }
  return out;
}

std::vector<uint8_t> EncodeRleRepeat(std::span<const uint8_t> data) {
  return EncodeRle(EncodeRepeatPass(data));
}

std::vector<uint8_t> EncodeRotate(std::span<const uint8_t> data) {
  std::vector<uint8_t> out(data.size());
  for (size_t i = 0; i < data.size(); ++i) {
    const unsigned shift = 1 + 2 * (i % 4);
    const unsigned b = data[i];
    out[i] = uint8_t((b << shift) | (b >> (8 - shift)));
  }
  return out;
}

std::vector<uint8_t> EncodeChunk(uint8_t encoding, std::span<const uint8_t> data) {
  switch (encoding) {
    case 1: return EncodeRle(data);
    case 2: return EncodeRleRepeat(data);
    case 3: return EncodeRotate(data);
    default: return {data.begin(), data.end()};  // Uncompressed; invalid encodings carry the data as it is
  }
}

}  // namespace quarvel
