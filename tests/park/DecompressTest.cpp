#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kit/ParkFileBuilder.h"
#include "park/Decompress.h"

using namespace quarvel;

namespace {

// Bytes that compress a little, so that a frame holds several blocks.
std::vector<uint8_t> Payload(size_t size) {
  std::vector<uint8_t> bytes(size);
  uint32_t state = 12345;
  for (size_t i = 0; i < size; ++i) {
    state = state * 1103515245u + 12345u;
    bytes[i] = uint8_t((state >> 16) % 16);
  }
  return bytes;
}

// A payload of any length decodes whole, also one whose length is a multiple of the
// pieces the decoder hands on (256 KiB): the frame's end was then taken for data cut
// short.
TEST(InflateZstd, DecodesAPayloadOfEveryLength) {
  const size_t kSizes[] = {1, 262143, 262144, 262145, 524288, 1048576, 1048577};
  for (const int level : {3, 7}) {
    for (const size_t size : kSizes) {
      const std::vector<uint8_t> payload = Payload(size);
      const std::vector<uint8_t> frame = KitZstdFrame(payload, level);
      std::vector<uint8_t> decoded;
      const DecompressResult result =
          InflateZstd(frame, size, [&](std::span<const uint8_t> piece) { decoded.insert(decoded.end(), piece.begin(), piece.end()); });
      EXPECT_EQ(result, DecompressResult::Done) << size << " bytes at level " << level;
      EXPECT_EQ(decoded, payload) << size << " bytes at level " << level;

      // Cut short by a byte, it is still cut short.
      const std::vector<uint8_t> cut(frame.begin(), frame.end() - 1);
      EXPECT_EQ(InflateZstd(cut, size, [](std::span<const uint8_t>) {}), DecompressResult::Truncated)
          << size << " bytes at level " << level;
    }
  }
}

}  // namespace
