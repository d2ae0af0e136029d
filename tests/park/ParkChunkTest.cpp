// The decoding of park chunks and the two checksums of park files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/ChunkEncoder.h"
#include "park/ParkChunk.h"

using namespace quarvel;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(ParkChunkTest, DecodesEveryEncodingWithTheRulesOfParkFiles) {
  Bytes out;
  // Run codes 0x80 and 0x81 are runs of 129 and 128 (object files refuse them).
  ASSERT_TRUE(DecodeParkChunk(1, Bytes{0x80, 'A', 0x81, 'B', 0xFF, 'C', 0x01, 'x', 'y'}, out));
  EXPECT_EQ(out, Text(std::string(129, 'A') + std::string(128, 'B') + "CCxy"));
  // A repeat may copy what it writes itself: distance 1, count 8.
  ASSERT_TRUE(DecodeParkChunk(2, EncodeRle(Bytes{0xFF, 'A', 0xFF, 'B', 0xF7}), out));
  EXPECT_EQ(out, Text("ABABABABAB"));
  ASSERT_TRUE(DecodeParkChunk(2, EncodeRle(Bytes{0xFF, 'Z', 0xFE}), out));  // 7 from 1 back
  EXPECT_EQ(out, Text("ZZZZZZZZ"));
  ASSERT_TRUE(DecodeParkChunk(3, Bytes{2, 2, 2, 2, 2}, out));
  EXPECT_EQ(out, (Bytes{0x01, 0x40, 0x10, 0x04, 0x01}));
  ASSERT_TRUE(DecodeParkChunk(0, Text("plain"), out));
  EXPECT_EQ(out, Text("plain"));

  // Failures: empty, unknown encoding, truncated codes, a repeat before anything is written.
  EXPECT_FALSE(DecodeParkChunk(0, Bytes{}, out));
  EXPECT_FALSE(DecodeParkChunk(4, Text("abc"), out));
  EXPECT_FALSE(DecodeParkChunk(1, Bytes{0x05, 'a'}, out));
  EXPECT_FALSE(DecodeParkChunk(1, Bytes{0x90}, out));
  EXPECT_FALSE(DecodeParkChunk(2, EncodeRle(Bytes{0xF7}), out));
  EXPECT_FALSE(DecodeParkChunk(2, Bytes{0x02, 0xFF, 'A', 0xFF}, out));  // a literal code at the end
}

TEST(ParkChunkTest, AllowsChunksLargerThanObjectsMayBe) {
  // 12 MiB of zeros: beyond an object file's 8 MiB, within a park file's 16 MiB.
  const Bytes big(12u << 20, 0);
  Bytes out;
  ASSERT_TRUE(DecodeParkChunk(1, EncodeRle(big), out));
  EXPECT_EQ(out.size(), big.size());
  Bytes repeats{0xFF, 0};
  repeats.resize(2 + (12u << 20) / 7, 0xFE);  // 7 bytes from 1 back, again and again
  ASSERT_TRUE(DecodeParkChunk(2, EncodeRle(repeats), out));
  EXPECT_EQ(out.size(), 1 + (repeats.size() - 2) * 7);
  // One byte more than 16 MiB fails.
  EXPECT_FALSE(DecodeParkChunk(1, EncodeRle(Bytes(kParkChunkLimit + 1, 0)), out));
  EXPECT_TRUE(DecodeParkChunk(1, EncodeRle(Bytes(kParkChunkLimit, 0)), out));
}

TEST(ParkChunkTest, ReadsChunkHeadersWithinTheFile) {
  const Bytes file{1, 3, 0, 0, 0, 0xFE, 'a', 0x00, 9};
  StoredChunk chunk;
  ASSERT_EQ(ReadStoredChunk(file, 0, chunk), ChunkProblem::None);
  EXPECT_EQ(chunk.encoding, 1);
  EXPECT_EQ(chunk.length, 3u);
  EXPECT_EQ(chunk.dataAt, 5u);
  EXPECT_EQ(ReadStoredChunk(file, 5, chunk), ChunkProblem::PastEnd);
  EXPECT_EQ(ReadStoredChunk(Bytes{1, 4, 0, 0, 0, 1, 2, 3}, 0, chunk), ChunkProblem::PastEnd);
  EXPECT_EQ(ReadStoredChunk(Bytes{4, 0, 0, 0, 0}, 0, chunk), ChunkProblem::BadEncoding);
  EXPECT_EQ(ReadStoredChunk(Bytes{0, 0, 0, 0, 1}, 0, chunk), ChunkProblem::TooLong);
  EXPECT_EQ(ReadStoredChunk(file, 100, chunk), ChunkProblem::PastEnd);
}

TEST(ParkChunkTest, ChecksumsOfSavedGamesAndTrackDesigns) {
  EXPECT_EQ(ParkByteSum(Bytes{}), 0u);
  EXPECT_EQ(ParkByteSum(Bytes(0x01000001, 0xFF)), uint32_t(0xFFull * 0x01000001));
  // Bytes added to the low byte only, then a rotation by 3.
  EXPECT_EQ(TrackDesignSum(Bytes{0x01}), 0x08u);
  EXPECT_EQ(TrackDesignSum(Bytes{0xFF, 0x01}), 0x7F9u << 3);
  EXPECT_EQ(TrackDesignSum(Bytes{0x80, 0x80}), (0x400u + 0x80u) << 3);
}

}  // namespace
