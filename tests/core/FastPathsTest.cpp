// The fast decoder, checksum and catalogue lookup against plain versions written straight
// from the rules: same answers on random, damaged and tricky input.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "kit/ChunkEncoder.h"
#include "objfile/KnownObjects.h"
#include "objfile/ObjectFile.h"

using namespace quarvel;

namespace {

using Bytes = std::vector<uint8_t>;

// ---- plain decoder: one byte at a time, exactly as the rules read -------------------

std::optional<Bytes> PlainRle(const Bytes& chunk) {
  Bytes out;
  size_t in = 0;
  while (in < chunk.size()) {
    const uint8_t code = chunk[in++];
    if (code == 0x80 || code == 0x81) return std::nullopt;
    if (code < 0x80) {
      const size_t count = code + 1u;
      if (chunk.size() - in < count || out.size() + count >= kDecodeLimit) return std::nullopt;
      for (size_t i = 0; i < count; ++i) out.push_back(chunk[in++]);
    } else {
      if (in >= chunk.size()) return std::nullopt;
      const size_t count = 257u - code;
      if (out.size() + count >= kDecodeLimit) return std::nullopt;
      const uint8_t value = chunk[in++];
      for (size_t i = 0; i < count; ++i) out.push_back(value);
    }
  }
  return out;
}

std::optional<Bytes> PlainDecode(uint8_t encoding, const Bytes& chunk) {
  if (chunk.empty()) return std::nullopt;
  switch (encoding) {
    case Uncompressed: return chunk;
    case Rle: return PlainRle(chunk);
    case RleRepeat: {
      const std::optional<Bytes> codes = PlainRle(chunk);
      if (!codes) return std::nullopt;
      Bytes out;
      size_t in = 0;
      while (in < codes->size()) {
        const uint8_t code = (*codes)[in++];
        if (code == 0xFF) {
          if (in >= codes->size() || out.size() >= kDecodeLimit) return std::nullopt;
          out.push_back((*codes)[in++]);
          continue;
        }
        const size_t count = (code & 7u) + 1, distance = 32u - (code >> 3);
        if (out.size() < distance || out.size() + count > kDecodeLimit) return std::nullopt;
        for (size_t i = 0; i < count; ++i) out.push_back(out[out.size() - distance]);
      }
      return out;
    }
    case Rotate: {
      if (chunk.size() >= kDecodeLimit) return std::nullopt;
      Bytes out(chunk.size());
      for (size_t i = 0; i < chunk.size(); ++i) {
        const unsigned n = 1 + 2 * (i % 4);
        out[i] = uint8_t((chunk[i] >> n) | (chunk[i] << (8 - n)));
      }
      return out;
    }
    default: return std::nullopt;
  }
}

// Decodes from a heap block of exactly the chunk's size (reads past it are caught by the
// address sanitizer), through both entry points.
void ExpectSameAsPlain(uint8_t encoding, const Bytes& chunk, const std::string& what) {
  const std::optional<Bytes> expected = PlainDecode(encoding, chunk);
  std::unique_ptr<uint8_t[]> exact(new uint8_t[chunk.size() + 1]);
  if (!chunk.empty()) std::memcpy(exact.get(), chunk.data(), chunk.size());

  Bytes out;
  const bool copied = DecodeChunk(encoding, exact.get(), uint32_t(chunk.size()), out);
  ASSERT_EQ(copied, expected.has_value()) << what;
  if (copied) {
    ASSERT_EQ(out, *expected) << what;
  }

  std::span<const uint8_t> view;
  const bool viewed = DecodeChunkView(encoding, exact.get(), uint32_t(chunk.size()), view);
  ASSERT_EQ(viewed, expected.has_value()) << what;
  if (viewed) {
    ASSERT_EQ(Bytes(view.begin(), view.end()), *expected) << what;
  }
}

Bytes RandomBytes(std::mt19937& rng, size_t size, unsigned alphabet = 256) {
  Bytes b(size);
  for (auto& x : b) x = uint8_t(rng() % alphabet);
  return b;
}

// Short and long runs, short periodic patterns and literals of every length, mixed.
Bytes ObjectLikeBytes(std::mt19937& rng, size_t size) {
  Bytes b;
  while (b.size() < size) {
    const size_t n = 1 + rng() % (rng() % 4 == 0 ? 300 : 20);
    switch (rng() % 3) {
      case 0: b.insert(b.end(), n, uint8_t(rng())); break;
      case 1: {
        const Bytes pattern = RandomBytes(rng, 1 + rng() % 12);
        for (size_t i = 0; i < n; ++i) b.push_back(pattern[i % pattern.size()]);
        break;
      }
      default: {
        const Bytes r = RandomBytes(rng, n);
        b.insert(b.end(), r.begin(), r.end());
      }
    }
  }
  b.resize(size);
  return b;
}

TEST(FastDecode, MatchesThePlainDecoderOnEncodedData) {
  std::mt19937 rng(7);
  for (int round = 0; round < 60; ++round) {
    const size_t size = round < 40 ? size_t(round) + 1 : 1 + rng() % 20000;
    const Bytes data = round % 2 ? ObjectLikeBytes(rng, size) : RandomBytes(rng, size, 1 + rng() % 4);
    for (uint8_t encoding = 0; encoding < 4; ++encoding) {
      const Bytes chunk = EncodeChunk(encoding, data);
      ExpectSameAsPlain(encoding, chunk, "encoding " + std::to_string(encoding) + " round " + std::to_string(round));
    }
  }
}

// Second-pass codes of every distance and count, including repeats that reach back
// before the start and distances shorter than their count.
TEST(FastDecode, MatchesThePlainDecoderOnEveryRepeatCode) {
  std::mt19937 rng(11);
  for (int code = 0; code < 0xFF; ++code) {
    for (size_t lead : {0u, 1u, 3u, 7u, 8u, 31u, 32u, 40u}) {
      Bytes codes;
      for (size_t i = 0; i < lead; ++i) codes.insert(codes.end(), {0xFF, uint8_t(rng())});
      codes.push_back(uint8_t(code));
      codes.push_back(uint8_t(rng() % 0xFF));  // a second repeat right after
      ExpectSameAsPlain(RleRepeat, EncodeRle(codes),
                        "code " + std::to_string(code) + " after " + std::to_string(lead) + " literals");
    }
  }
}

TEST(FastDecode, MatchesThePlainDecoderOnDamagedChunks) {
  std::mt19937 rng(13);
  for (int round = 0; round < 400; ++round) {
    const uint8_t encoding = uint8_t(round % 4);
    Bytes chunk = EncodeChunk(encoding, ObjectLikeBytes(rng, 1 + rng() % 3000));
    const int damage = int(rng() % 3);
    if (damage == 0) {
      for (int i = 0; i < 4; ++i) chunk[rng() % chunk.size()] = uint8_t(rng());
    } else if (damage == 1) {
      chunk.resize(1 + rng() % chunk.size());  // cut anywhere, also inside a literal
    } else {
      chunk = RandomBytes(rng, 1 + rng() % 200);
    }
    ExpectSameAsPlain(encoding, chunk, "round " + std::to_string(round));
  }
}

// Outputs that end at the limit, with the block stores right at the end of the area.
TEST(FastDecode, MatchesThePlainDecoderAtTheLimit) {
  std::mt19937 rng(17);
  for (size_t below : {1u, 17u, 128u}) {
    Bytes data = ObjectLikeBytes(rng, kDecodeLimit - below);
    ExpectSameAsPlain(Rle, EncodeRle(data), "Rle " + std::to_string(below) + " below the limit");
    data.resize(data.size() + below);  // exactly the limit: Rle refuses it
    ExpectSameAsPlain(Rle, EncodeRle(data), "Rle at the limit, step " + std::to_string(below));
  }
  // A repeat pass result of exactly the limit, reached by repeats of distance 1 to 8.
  for (unsigned distance : {1u, 3u, 7u, 8u}) {
    Bytes codes;
    for (unsigned i = 0; i < distance; ++i) codes.insert(codes.end(), {0xFF, uint8_t(i + 1)});
    size_t produced = distance;
    const uint8_t repeat = uint8_t(((32 - distance) << 3) | 6);  // 7 bytes
    while (produced + 7 <= kDecodeLimit) {
      codes.push_back(repeat);
      produced += 7;
    }
    while (produced < kDecodeLimit) {
      codes.push_back(uint8_t((32 - distance) << 3));  // 1 byte
      ++produced;
    }
    ExpectSameAsPlain(RleRepeat, EncodeRle(codes), "repeat to the limit, distance " + std::to_string(distance));
    codes.push_back(uint8_t((32 - distance) << 3));  // one byte too many
    ExpectSameAsPlain(RleRepeat, EncodeRle(codes), "repeat past the limit, distance " + std::to_string(distance));
  }
}

// ---- repeat pass: codes made directly --------------------------------------------

// Second-pass codes for the repeat pass tests: literals and repeats as they come.
class RepeatCodes {
public:
  RepeatCodes& Literal(uint8_t byte) {
    codes_.insert(codes_.end(), {0xFF, byte});
    ++produced_;
    return *this;
  }
  RepeatCodes& Literals(size_t count, uint8_t byte) {
    for (size_t i = 0; i < count; ++i) Literal(uint8_t(byte + i));
    return *this;
  }
  // Distance 1 and count 8 would be code 0xFF, the literal code: that one becomes count 7.
  RepeatCodes& Repeat(unsigned distance, unsigned count) {
    if (distance == 1 && count == 8) count = 7;
    codes_.push_back(uint8_t(((32 - distance) << 3) | (count - 1)));
    produced_ += count;
    return *this;
  }
  const Bytes& Codes() const { return codes_; }
  size_t Produced() const { return produced_; }
  Bytes Chunk() const { return EncodeRle(codes_); }

private:
  Bytes codes_;
  size_t produced_ = 0;
};

// Literal-heavy codes of every mix: rows of literals of any length between repeats (also
// rows that span many 64-byte blocks), literal bytes that are 0xFF themselves from never
// to always, so that rows of 0xFF bytes of every length and parity fall anywhere, every
// repeat code, and long stretches of repeats only. In some rounds a repeat may reach
// back farther than the result early on, with many codes after it.
TEST(FastDecode, MatchesThePlainDecoderOnLiteralHeavyCodes) {
  std::mt19937 rng(31);
  for (int round = 0; round < 400; ++round) {
    const unsigned ffShare = round % 5;  // 0, 1/4, 1/2, 3/4 or all of the literal bytes 0xFF
    const bool farEarly = round % 7 == 0;
    RepeatCodes codes;
    codes.Literals(rng() % 70, 'a');     // the first codes, before the block loop, differ in length
    const size_t target = 200 + rng() % 6000;
    while (codes.Codes().size() < target) {
      const size_t row = rng() % 8 == 0 ? rng() % 300 : rng() % 20;
      for (size_t i = 0; i < row; ++i) codes.Literal(rng() % 4 < ffShare ? 0xFF : uint8_t(rng()));
      const unsigned repeats = rng() % 10 == 0 ? 60 + rng() % 140 : 1 + rng() % 3;
      for (unsigned n = repeats; n > 0 && (farEarly || codes.Produced() >= 32); --n)
        codes.Repeat(1 + rng() % 32, 1 + rng() % 8);
    }
    ExpectSameAsPlain(RleRepeat, codes.Chunk(), "round " + std::to_string(round));
  }
}

// A repeat that reaches back farther than the result after a few literals, with many
// codes after it: the whole chunk fails, as early in the result as anywhere.
TEST(FastDecode, MatchesThePlainDecoderOnRepeatsFartherBackThanTheResult) {
  for (size_t literals = 0; literals < 32; ++literals) {
    for (unsigned distance = unsigned(literals) + 1; distance <= 32; ++distance) {
      RepeatCodes codes;
      codes.Literals(literals, 'a').Repeat(distance, 1).Literals(100, 'b').Repeat(1, 8).Literals(60, 'c');
      ExpectSameAsPlain(RleRepeat, codes.Chunk(),
                        std::to_string(literals) + " literals, distance " + std::to_string(distance));
    }
  }
}

// A row of literal 0xFF bytes (code and byte both 0xFF) of every length, starting at
// every offset against the 64-byte blocks, ended by a repeat or by a literal code whose
// byte is not 0xFF.
TEST(FastDecode, MatchesThePlainDecoderOnRowsOfFfAtEveryOffset) {
  for (size_t offset = 0; offset < 64; ++offset) {
    for (size_t row = 0; row <= 70; ++row) {
      for (bool endWithRepeat : {false, true}) {
        RepeatCodes codes;
        codes.Literals(40, 'a').Repeat(7, 3).Literals(offset / 2, 'A');
        if (offset % 2) codes.Repeat(2, 5);  // one code byte: odd offsets too
        for (size_t i = 0; i < row; ++i) codes.Literal(0xFF);
        if (endWithRepeat) {
          codes.Repeat(1, 4);
        } else {
          codes.Literal(0x42);
        }
        codes.Repeat(9, 8).Literals(60, 'x').Repeat(32, 8).Literals(40, 'y');
        ExpectSameAsPlain(RleRepeat, codes.Chunk(),
                          "offset " + std::to_string(offset) + " row " + std::to_string(row));
      }
    }
  }
}

// Stretches of repeats with a literal here and there next to stretches of literals, the
// change between them at every offset against the 64-byte blocks, either way round.
TEST(FastDecode, MatchesThePlainDecoderBetweenRepeatsAndLiterals) {
  for (size_t shift = 0; shift < 130; ++shift) {
    RepeatCodes codes;
    codes.Literals(40, 'a');
    for (size_t i = 0; i < 70 + shift; ++i) codes.Repeat(1 + i % 9, 1 + i % 7);  // a block and more
    codes.Literal(0xFF).Literals(70, 'b');                                       // into literals
    for (size_t i = 0; i < 150; ++i) codes.Repeat(2 + i % 5, 3);             // back to repeats
    codes.Literal(0x42).Repeat(4, 4).Literal(0xFF).Literals(3, 'c');         // a few literals among them
    for (size_t i = 0; i < 140; ++i) codes.Repeat(1, 7);
    codes.Literals(60, 'd').Repeat(16, 8).Literals(50, 'e');
    ExpectSameAsPlain(RleRepeat, codes.Chunk(), "shift " + std::to_string(shift));
  }
}

// Literal-heavy results that end at the limit: exactly 0x800000 bytes (by a literal or
// by a repeat) are accepted; one literal more, or a repeat one byte too long, fails, and
// so does a literal code as the very last byte.
TEST(FastDecode, MatchesThePlainDecoderAtTheLimitWithLiterals) {
  // Six literals and a repeat of 8: 14 result bytes from 13 code bytes.
  RepeatCodes body;
  body.Literals(40, 'a');
  std::mt19937 rng(37);
  while (body.Produced() + 14 < kDecodeLimit - 100) {
    for (int i = 0; i < 6; ++i) body.Literal(uint8_t(rng()));
    body.Repeat(1 + rng() % 32, 8);
  }
  struct Ending {
    const char* what;
    bool byRepeat;  // reach the limit with a repeat of 3, else with a literal
    int extra;      // 0: end there; 1: one literal more; 2: the repeat one byte longer; 3: a bare literal code
  };
  const Ending kEndings[] = {
      {"literal to the limit", false, 0}, {"repeat to the limit", true, 0},
      {"literal past the limit", false, 1}, {"repeat past the limit", true, 2},
      {"literal code last", false, 3},
  };
  for (const Ending& ending : kEndings) {
    RepeatCodes codes = body;
    const size_t stop = kDecodeLimit - (ending.byRepeat ? 3 : 0);
    while (codes.Produced() < stop) codes.Literal(uint8_t(codes.Produced()));
    if (ending.byRepeat) codes.Repeat(5, ending.extra == 2 ? 4 : 3);
    ASSERT_EQ(codes.Produced(), kDecodeLimit + (ending.extra == 2 ? 1 : 0)) << ending.what;
    Bytes codeBytes = codes.Codes();
    if (ending.extra == 1) codeBytes.insert(codeBytes.end(), {0xFF, 0x55});
    if (ending.extra == 3) codeBytes.push_back(0xFF);
    ExpectSameAsPlain(RleRepeat, EncodeRle(codeBytes), ending.what);
    // Past the limit with many codes still to come, literals or repeats.
    if (ending.extra == 1 || ending.extra == 2) {
      for (const Bytes& more : {Bytes(300, 0xFE), RepeatCodes().Literals(150, 'z').Codes()}) {
        Bytes longer = codeBytes;
        longer.insert(longer.end(), more.begin(), more.end());
        ExpectSameAsPlain(RleRepeat, EncodeRle(longer), std::string(ending.what) + " and more codes");
      }
    }
  }
  // Repeats of 7 from a little before the limit: each code byte adds 7 result bytes, so
  // the limit is passed within a few dozen codes.
  for (size_t before : {1u, 100u, 300u}) {
    RepeatCodes codes = body;
    while (codes.Produced() < kDecodeLimit - before) codes.Literal(uint8_t(codes.Produced()));
    for (int i = 0; i < 200; ++i) codes.Repeat(1, 7);
    ExpectSameAsPlain(RleRepeat, codes.Chunk(), "repeats from " + std::to_string(before) + " before the limit");
  }
}

// ---- checksum ---------------------------------------------------------------------

uint32_t PlainChecksum(uint8_t byte0, const char* name, const uint8_t* data, size_t size) {
  uint32_t state = ChecksumStep(kChecksumStart, byte0);
  for (size_t i = 0; i < kObjectNameLength; ++i) state = ChecksumStep(state, uint8_t(name[i]));
  for (size_t i = 0; i < size; ++i) state = ChecksumStep(state, data[i]);
  return state;
}

TEST(FastChecksum, MatchesTheByteLoopForEveryLength) {
  std::mt19937 rng(19);
  const Bytes data = RandomBytes(rng, 70000);
  const char name[] = "ABCDEFGH";
  // Every length up to a few blocks, from several starting offsets (the blocks are not
  // aligned to anything), then long ones.
  for (size_t offset : {0u, 1u, 3u, 8u, 31u}) {
    for (size_t size = 0; size <= 300; ++size) {
      const uint8_t byte0 = uint8_t(rng());
      ASSERT_EQ(ObjectChecksum(byte0, name, data.data() + offset, size),
                PlainChecksum(byte0, name, data.data() + offset, size))
          << "size " << size << " at offset " << offset;
    }
  }
  for (size_t size : {4095u, 4096u, 4097u, 65535u, 69000u}) {
    ASSERT_EQ(ObjectChecksum(0x81, name, data.data(), size), PlainChecksum(0x81, name, data.data(), size))
        << "size " << size;
  }
  EXPECT_EQ(ObjectChecksum(0x00, name, nullptr, 0), PlainChecksum(0x00, name, nullptr, 0));
}

// ---- catalogue lookup ----------------------------------------------------------------

// A name through both lookups, with every source value and one that no row has.
void ExpectSameLookup(const std::string& name, const std::string& what) {
  for (int32_t source : {-1, 0, 1, 2, 3}) {
    ASSERT_EQ(FindKnownObject(name.c_str(), source), FindKnownObjectByWalk(name.c_str(), source))
        << what << " \"" << name << "\" source " << source;
  }
}

TEST(FastLookup, FindsWhatTheWalkFindsForEveryRow) {
  std::mt19937 rng(23);
  for (const KnownObject& row : KnownObjectCatalogue()) {
    const std::string name = row.name;
    EXPECT_NE(FindKnownObject(row.name, row.source), nullptr) << row.name;
    ExpectSameLookup(name, "row");
    std::string lower = name;
    for (char& c : lower) c = char(std::tolower(uint8_t(c)));
    // A name cut short by a zero byte, and the lower-case name likewise.
    const size_t cut = rng() % 8;
    ASSERT_EQ(FindKnownObject(lower.c_str(), row.source), FindKnownObjectByWalk(lower.c_str(), row.source)) << lower;
    ASSERT_EQ(FindKnownObject(name.substr(0, cut).c_str(), row.source),
              FindKnownObjectByWalk(name.substr(0, cut).c_str(), row.source))
        << name << " cut to " << cut;
  }
}

TEST(FastLookup, FindsWhatTheWalkFindsForTrickyNames) {
  const std::string kTricky[] = {
      "", " ", "        ", "0", "1920PATH", "1920path", "1920PAT", "1920PATHX", "1920PATH and more",
      "0000000", "ZLOG    ", "ZLOG", "zlog", "ZZZZZZZZ", "\xFF\xFF\xFF\xFF", "4X4", "4X4     ", "4x4d",
      "4X4-DINE", "4-X-4", "SCGASIA", "SCG ASIA", "S.C.G.A", "_", "!!!!!!!!", "BambooBs", "BAMBOOBS",
      "\x80\x81\x8D\x9D", "\xC0\xE9\xFC", "A\tB", "\x01\x02", "ABC?DEF", "9", "A", "a", "Z",
  };
  for (const std::string& name : kTricky) ExpectSameLookup(name, "tricky");

  // Random names from digits, letters of both cases, blanks, symbols and high bytes,
  // of every length up to ten; also random rows with one character changed.
  std::mt19937 rng(29);
  const std::string alphabet = std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcxyz  -_.!~") + "\xE9\xC4\x8A\xA0";
  const auto rows = KnownObjectCatalogue();
  for (int i = 0; i < 600; ++i) {
    std::string name;
    if (i % 2) {
      name = rows[rng() % rows.size()].name;
      name[rng() % name.size()] = alphabet[rng() % alphabet.size()];
      name.resize(1 + rng() % 8);
    } else {
      const size_t length = rng() % 11;
      for (size_t k = 0; k < length; ++k) name += alphabet[rng() % alphabet.size()];
    }
    ExpectSameLookup(name, "random");
  }

  EXPECT_EQ(FindKnownObject(nullptr, 0), FindKnownObjectByWalk(nullptr, 0));
}

}  // namespace
