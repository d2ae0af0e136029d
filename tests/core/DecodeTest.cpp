#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "kit/ChunkEncoder.h"
#include "objfile/ObjectFile.h"

using namespace quarvel;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Text(const char* s) { return Bytes(s, s + std::strlen(s)); }

// Decodes from a heap copy of exactly the chunk's size, so that any read past the chunk
// is caught by the address sanitizer.
bool Decode(uint8_t encoding, const Bytes& chunk, Bytes& out) {
  std::unique_ptr<uint8_t[]> exact(new uint8_t[chunk.size() ? chunk.size() : 1]);
  if (!chunk.empty()) std::memcpy(exact.get(), chunk.data(), chunk.size());
  return DecodeChunk(encoding, exact.get(), uint32_t(chunk.size()), out);
}

Bytes RandomBytes(size_t size, uint32_t seed, int alphabet = 256) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> byte(0, alphabet - 1);
  Bytes b(size);
  for (auto& x : b) x = uint8_t(byte(rng));
  return b;
}

// Long stretches of equal bytes and short repeated patterns, the shapes objects are made of.
Bytes RunHeavyBytes(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b;
  while (b.size() < size) {
    const int kind = int(rng() % 3);
    const size_t n = 1 + rng() % 300;
    if (kind == 0) {
      b.insert(b.end(), n, uint8_t(rng()));
    } else if (kind == 1) {
      const size_t period = 1 + rng() % 9;
      Bytes pattern = RandomBytes(period, uint32_t(rng()));
      for (size_t i = 0; i < n; ++i) b.push_back(pattern[i % period]);
    } else {
      Bytes r = RandomBytes(n % 40 + 1, uint32_t(rng()));
      b.insert(b.end(), r.begin(), r.end());
    }
  }
  b.resize(size);
  return b;
}

struct DecodeCase {
  const char* what;
  uint8_t encoding;
  Bytes chunk;
  bool ok;
  Bytes decoded;
};

TEST(DecodeChunk, DecodesAndRefusesSmallChunks) {
  const DecodeCase kCases[] = {
      {"empty Uncompressed", 0, {}, false, {}},
      {"empty Rle", 1, {}, false, {}},
      {"empty RleRepeat", 2, {}, false, {}},
      {"empty Rotate", 3, {}, false, {}},
      {"Uncompressed copies", 0, {1, 0x80, 0xFF}, true, {1, 0x80, 0xFF}},
      {"Rle run and literal", 1, {0xFE, 0x41, 0x02, 0x42, 0x43, 0x44}, true, Text("AAABCD")},
      {"Rle longest run", 1, {0x82, 7}, true, Bytes(127, 7)},
      {"Rle longest literal", 1, [] { Bytes b{0x7F}; b.resize(129, 5); return b; }(), true, Bytes(128, 5)},
      {"Rle code 0x80", 1, {0x80, 0x41}, false, {}},
      {"Rle code 0x81", 1, {0x00, 0x41, 0x81, 0x41}, false, {}},
      {"Rle run code last", 1, {0x00, 0x41, 0xFE}, false, {}},
      {"Rle literal past the end", 1, {0x03, 1, 2, 3}, false, {}},
      {"RleRepeat literals and overlapping repeat", 2, {0x04, 0xFF, 0x41, 0xFF, 0x42, 0xF7}, true,
       Text("ABABABABAB")},
      {"RleRepeat distance 1 count 7", 2, {0x02, 0xFF, 0x41, 0xFE}, true, Text("AAAAAAAA")},
      {"RleRepeat distance 32", 2,
       [] {
         Bytes codes;
         for (int i = 0; i < 32; ++i) codes.insert(codes.end(), {0xFF, uint8_t('a' + i % 26)});
         codes.push_back(0x01);  // distance 32, count 2
         return EncodeRle(codes);
       }(),
       true,
       [] {
         Bytes d;
         for (int i = 0; i < 32; ++i) d.push_back(uint8_t('a' + i % 26));
         d.insert(d.end(), {'a', 'b'});
         return d;
       }()},
      {"RleRepeat repeat at the start", 2, {0x00, 0xF7}, false, {}},
      {"RleRepeat repeat farther back than the result", 2, {0x02, 0xFF, 0x41, 0xF0}, false, {}},
      {"RleRepeat literal code last", 2, {0x02, 0xFF, 0x41, 0xFF}, false, {}},
      {"RleRepeat bad first pass", 2, {0x80, 0xFF}, false, {}},
      {"Rotate cycles 1 3 5 7", 3, {2, 2, 2, 2, 2}, true, {0x01, 0x40, 0x10, 0x04, 0x01}},
      {"Rotate one byte", 3, {0x01}, true, {0x80}},
      {"encoding 4", 4, {0x00, 0x41}, false, {}},
      {"encoding 255", 255, {0x00, 0x41}, false, {}},
  };
  for (const DecodeCase& c : kCases) {
    Bytes out(1000, 0xEE);  // old contents must be replaced
    ASSERT_EQ(Decode(c.encoding, c.chunk, out), c.ok) << c.what;
    if (c.ok) {
      EXPECT_EQ(out, c.decoded) << c.what;
    }
  }
}

// Rle chunks of `runs` runs of 127 bytes, then a run of `tail` bytes (2..127, 0 for none),
// then `literal` literal bytes.
Bytes RleChunk(size_t runs, size_t tail, size_t literal) {
  Bytes chunk;
  chunk.reserve(runs * 2 + 4 + literal);
  for (size_t i = 0; i < runs; ++i) chunk.insert(chunk.end(), {0x82, 0x11});
  if (tail) chunk.insert(chunk.end(), {uint8_t(257 - tail), 0x22});
  if (literal) {
    chunk.push_back(uint8_t(literal - 1));
    chunk.insert(chunk.end(), literal, 0x33);
  }
  return chunk;
}

// Repeat-pass codes that produce `size` bytes: one literal, then distance-1 repeats.
Bytes RepeatCodes(size_t size) {
  Bytes codes{0xFF, 0x44};
  size_t have = 1;
  while (size - have >= 7) {
    codes.push_back(0xFE);
    have += 7;
  }
  if (size > have) codes.push_back(uint8_t(0xF8 | (size - have - 1)));
  return codes;
}

TEST(DecodeChunk, KeepsTheSizeLimits) {
  // 127 * 66052 + 3 = 0x7FFFFF.
  constexpr size_t kRuns = 66052;
  static_assert(127 * kRuns + 3 == kDecodeLimit - 1);
  struct LimitCase {
    const char* what;
    uint8_t encoding;
    Bytes chunk;
    bool ok;
    size_t size;
  };
  const LimitCase kCases[] = {
      {"Rle output 0x7FFFFF", 1, RleChunk(kRuns, 3, 0), true, kDecodeLimit - 1},
      {"Rle run reaching 0x800000", 1, RleChunk(kRuns, 4, 0), false, 0},
      {"Rle literal reaching 0x800000", 1, RleChunk(kRuns, 3, 1), false, 0},
      {"RleRepeat result 0x800000", 2, EncodeRle(RepeatCodes(kDecodeLimit)), true, kDecodeLimit},
      {"RleRepeat result 0x800001 by a repeat", 2, EncodeRle(RepeatCodes(kDecodeLimit + 1)), false, 0},
      {"RleRepeat literal after 0x800000",
       2,
       [] {
         Bytes codes = RepeatCodes(kDecodeLimit);
         codes.insert(codes.end(), {0xFF, 0x55});
         return EncodeRle(codes);
       }(),
       false, 0},
      {"Rotate 0x7FFFFF", 3, Bytes(kDecodeLimit - 1, 0x02), true, kDecodeLimit - 1},
      {"Rotate 0x800000", 3, Bytes(kDecodeLimit, 0x02), false, 0},
      {"Uncompressed beyond the limit", 0, Bytes(kDecodeLimit + 1, 0x02), true, kDecodeLimit + 1},
  };
  for (const LimitCase& c : kCases) {
    Bytes out;
    ASSERT_EQ(Decode(c.encoding, c.chunk, out), c.ok) << c.what;
    if (c.ok) {
      EXPECT_EQ(out.size(), c.size) << c.what;
    }
  }
}

TEST(DecodeChunk, KitEncodingsRoundTrip) {
  const size_t kLengths[] = {1, 2, 3, 4, 5, 7, 8, 9, 31, 32, 33, 127, 128, 129, 130, 255, 256, 257, 1000, 4099, 65537};
  for (uint8_t encoding = 0; encoding <= 3; ++encoding) {
    for (size_t length : kLengths) {
      for (int shape = 0; shape < 3; ++shape) {
        const Bytes data = shape == 0   ? RandomBytes(length, uint32_t(length))
                           : shape == 1 ? RunHeavyBytes(length, uint32_t(length))
                                        : RandomBytes(length, uint32_t(length), 2);
        const Bytes chunk = EncodeChunk(encoding, data);
        Bytes out;
        ASSERT_TRUE(Decode(encoding, chunk, out))
            << "encoding " << int(encoding) << " length " << length << " shape " << shape;
        EXPECT_EQ(out, data) << "encoding " << int(encoding) << " length " << length << " shape " << shape;
      }
    }
  }
}

TEST(DecodeChunk, KitRepeatPassFindsRepeats) {
  Bytes data;
  for (int i = 0; i < 1000; ++i) data.insert(data.end(), {'Q', 'u', 'a', 'r', 'v', 'e', 'l'});
  const Bytes codes = EncodeRepeatPass(data);
  EXPECT_LT(codes.size(), data.size() / 6);  // 8 bytes per code after the first seven literals
  const Bytes rle = EncodeRle(Bytes(300, 9));
  EXPECT_EQ(rle, (Bytes{0x82, 9, 0x82, 9, 0xD3, 9}));  // 127 + 127 + 46
}

TEST(DecodeChunk, DamagedChunksFailOrDecodeWithinBounds) {
  // Every prefix and random corruption of valid chunks: the decoder answers without reading
  // outside the chunk (the sanitizer build checks the reads).
  for (uint8_t encoding = 1; encoding <= 3; ++encoding) {
    const Bytes chunk = EncodeChunk(encoding, RunHeavyBytes(600, encoding));
    Bytes out;
    for (size_t n = 0; n <= chunk.size(); ++n) {
      Bytes prefix(chunk.begin(), chunk.begin() + n);
      if (Decode(encoding, prefix, out) && encoding == 3) {
        EXPECT_EQ(out.size(), n);
      }
    }
    std::mt19937 rng(encoding);
    for (int round = 0; round < 300; ++round) {
      Bytes damaged = chunk;
      for (int k = 0; k < 4; ++k) damaged[rng() % damaged.size()] = uint8_t(rng());
      Decode(encoding, damaged, out);
      Decode(encoding, RandomBytes(1 + rng() % 200, uint32_t(rng())), out);
    }
  }
}

TEST(DecodeChunk, ThreadsDecodeAtTheSameTime) {
  auto work = [](uint32_t seed, bool* good) {
    const Bytes data = RunHeavyBytes(200000, seed);
    const Bytes chunk = EncodeRleRepeat(data);
    *good = true;
    for (int i = 0; i < 10; ++i) {
      Bytes out;
      if (!DecodeChunk(2, chunk.data(), uint32_t(chunk.size()), out) || out != data) *good = false;
    }
  };
  bool good1 = false, good2 = false;
  std::thread t1(work, 1u, &good1), t2(work, 2u, &good2);
  t1.join();
  t2.join();
  EXPECT_TRUE(good1);
  EXPECT_TRUE(good2);
}

}  // namespace

// What ChunkLengthDecodable refuses on the length alone, DecodeChunk refuses too, and the
// longest run-length chunk it lets through can decode.
TEST(ChunkLength, AgreesWithTheDecoderAtItsBounds) {
  std::vector<uint8_t> pairs(kLongestRunLengthChunk);  // literal codes of one byte each: 00 41
  for (size_t i = 0; i < pairs.size(); i += 2) pairs[i + 1] = 0x41;
  std::vector<uint8_t> out;
  for (uint8_t encoding : {uint8_t(Rle), uint8_t(RleRepeat)}) {
    EXPECT_TRUE(ChunkLengthDecodable(encoding, uint32_t(pairs.size())));
    EXPECT_FALSE(ChunkLengthDecodable(encoding, uint32_t(pairs.size()) + 1));
  }
  ASSERT_TRUE(DecodeChunk(Rle, pairs.data(), uint32_t(pairs.size()), out));
  EXPECT_EQ(out.size(), kDecodeLimit - 1);
  pairs.insert(pairs.end(), {0x00, 0x41});
  EXPECT_FALSE(DecodeChunk(Rle, pairs.data(), uint32_t(pairs.size()), out)) << "two bytes more: too long";
  EXPECT_FALSE(ChunkLengthDecodable(Uncompressed, 0));
  EXPECT_TRUE(ChunkLengthDecodable(Uncompressed, kLongestUncompressedChunk));
  EXPECT_FALSE(ChunkLengthDecodable(Uncompressed, kLongestUncompressedChunk + 1));
  EXPECT_FALSE(ChunkLengthDecodable(Uncompressed, 0xFFFFFFFFu));
  EXPECT_TRUE(ChunkLengthDecodable(Rotate, kDecodeLimit - 1));
  EXPECT_FALSE(ChunkLengthDecodable(Rotate, kDecodeLimit));
  EXPECT_FALSE(ChunkLengthDecodable(4, 10));
}

namespace {

// Gives exactly the room it is told to, each time on the heap, so that a write past a
// room is caught by the address sanitizer; keeps every room until it is destroyed.
class CountingRoom final : public DecodeTarget {
public:
  uint8_t* Room(size_t least, size_t most, size_t& given) override {
    asked.push_back({least, most});
    given = least;
    rooms_.push_back(std::make_unique<uint8_t[]>(least + kDecodeSlack));
    return rooms_.back().get();
  }
  std::vector<std::pair<size_t, size_t>> asked;

private:
  std::vector<std::unique_ptr<uint8_t[]>> rooms_;
};

}  // namespace

// Run-length data gets room for a quarter more than its chunk first; data that turns out longer moves
// to a room of its exact length and is decoded on there, the same bytes as DecodeChunk
// gives; a chunk that fails after the first room fails all the same.
TEST(DecodeChunkInto, DataLongerThanItsFirstRoomMovesToARoomOfItsLength) {
  struct Case {
    const char* what;
    Bytes chunk;
    size_t rooms;
  };
  Bytes runs;  // 127 bytes from each two-byte code: far more than twice the chunk
  for (int i = 0; i < 2000; ++i) runs.insert(runs.end(), {0x82, uint8_t(i)});
  Bytes damaged = runs;
  damaged.insert(damaged.end(), {0x05, 1, 2});  // a literal of 6 bytes with only 2 left
  Bytes badCode = runs;
  badCode.push_back(0x80);  // not a code at all
  const Bytes literals = EncodeChunk(Rle, RandomBytes(50000, 7));  // decodes to less than its chunk
  const Bytes mixed = EncodeChunk(Rle, RunHeavyBytes(300000, 8));
  for (const Case& c : {Case{"runs", runs, 2}, Case{"damaged after the first room", damaged, 0},
                        Case{"no code after the first room", badCode, 0}, Case{"literals", literals, 1},
                        Case{"runs and literals", mixed, 0}}) {
    Bytes expected;
    const bool decodes = Decode(Rle, c.chunk, expected);
    CountingRoom room;
    std::span<const uint8_t> decoded;
    const bool ok = DecodeChunkInto(Rle, c.chunk.data(), uint32_t(c.chunk.size()), room, decoded);
    EXPECT_EQ(ok, decodes) << c.what;
    if (ok) EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), expected.begin(), expected.end())) << c.what;
    ASSERT_FALSE(room.asked.empty()) << c.what;
    EXPECT_EQ(room.asked[0].first, std::min<size_t>(c.chunk.size() * 5 / 4 + 64, room.asked[0].second)) << c.what;
    if (c.rooms != 0) EXPECT_EQ(room.asked.size(), c.rooms) << c.what;
    if (room.asked.size() == 2 && ok) {
      // The second room is the data's own length.
      EXPECT_EQ(room.asked[1].first, expected.size()) << c.what;
      EXPECT_EQ(room.asked[1].second, expected.size()) << c.what;
    }
    EXPECT_LE(room.asked.size(), 2u) << c.what;
  }
}

namespace {

// Lays the chunk `lead` bytes into one buffer and gives its first room from the buffer's
// start to the chunk's end, over the chunk, as a scan does; the second room is either the
// first made longer (the same address) or one apart. The buffer is long enough for any
// second room, and a room apart is exactly as long as it is asked to be (with the slack),
// so that the address sanitizer catches a write past it.
class InPlaceRoom final : public DecodeTarget {
public:
  InPlaceRoom(const Bytes& chunk, size_t lead, size_t longest, bool lengthen)
      : chunkEnd_(lead + chunk.size()), lead_(lead), lengthen_(lengthen) {
    size_ = std::max(chunkEnd_, longest + chunk.size() + kDecodeSlack);
    buffer_ = std::make_unique<uint8_t[]>(size_ + kDecodeSlack);
    std::copy(chunk.begin(), chunk.end(), buffer_.get() + lead);
  }
  const uint8_t* Chunk() const { return buffer_.get() + lead_; }
  uint8_t* Room(size_t least, size_t most, size_t& given) override {
    asked.push_back({least, most});
    given = least;
    if (asked.size() == 1) {
      given = std::min(most, std::max(least, chunkEnd_ - kDecodeSlack));
      return buffer_.get();
    }
    if (lengthen_ && least + kDecodeSlack <= size_) return buffer_.get();
    apart_ = std::make_unique<uint8_t[]>(least + kDecodeSlack);
    return apart_.get();
  }
  std::vector<std::pair<size_t, size_t>> asked;

private:
  std::unique_ptr<uint8_t[]> buffer_, apart_;
  size_t size_ = 0, chunkEnd_, lead_;
  bool lengthen_;
};

}  // namespace

// Data made over its own chunk, from before the chunk's start on, is the data that
// DecodeChunk gives, whether it fits behind the bytes still to be read or catches up with
// them and goes on in the first room made longer or in a room apart; a chunk damaged
// after that point fails all the same.
TEST(DecodeChunkInto, DataMadeOverItsOwnChunkIsTheSame) {
  struct Case {
    const char* what;
    uint8_t encoding;
    Bytes chunk;
    size_t lead;
    size_t rooms;  // how many rooms the decoder asks for
  };
  Bytes runs;  // 127 bytes from each two-byte code: catches up at once
  for (int i = 0; i < 2000; ++i) runs.insert(runs.end(), {0x82, uint8_t(i)});
  Bytes damaged = runs;
  damaged.insert(damaged.end(), {0x05, 1, 2});
  const Bytes literals = EncodeChunk(Rle, RandomBytes(50000, 7));
  const Bytes mixed = EncodeChunk(Rle, RunHeavyBytes(300000, 8));
  const Bytes plain = RandomBytes(70000, 9);
  const Case cases[] = {
      {"literals, far enough behind", Rle, literals, 600, 1},
      {"runs, catching up", Rle, runs, 600, 2},
      {"runs and literals", Rle, mixed, 600, 0},
      {"runs and literals, a long lead", Rle, mixed, 3 * mixed.size(), 1},
      {"damaged after catching up", Rle, damaged, 600, 1},
      {"rotated", Rotate, EncodeChunk(Rotate, plain), 600, 1},
      {"uncompressed", Uncompressed, plain, 600, 1},
  };
  for (const Case& c : cases) {
    Bytes expected;
    const bool decodes = Decode(c.encoding, c.chunk, expected);
    for (bool lengthen : {true, false}) {
      const std::string what = std::string(c.what) + (lengthen ? ", made longer" : ", apart");
      InPlaceRoom room(c.chunk, c.lead, std::max(expected.size(), c.chunk.size() * 64), lengthen);
      std::span<const uint8_t> decoded;
      const bool ok = DecodeChunkInto(c.encoding, room.Chunk(), uint32_t(c.chunk.size()), room, decoded);
      EXPECT_EQ(ok, decodes) << what;
      if (ok) EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), expected.begin(), expected.end())) << what;
      if (c.rooms != 0) EXPECT_EQ(room.asked.size(), c.rooms) << what;
    }
  }
}
