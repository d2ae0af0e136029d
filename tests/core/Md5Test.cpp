#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "objfile/Md5.h"

using namespace quarvel;

// Test names and messages show a path by its name (found by argument lookup).
namespace quarvel {
void PrintTo(Md5Path path, std::ostream* out) { *out << Md5PathName(path); }
}  // namespace quarvel

namespace {

using Bytes = std::vector<uint8_t>;
using Message = std::span<const uint8_t>;

std::string Hex(const Md5Digest& d) {
  std::string s;
  for (uint8_t b : d) {
    static const char kHex[] = "0123456789abcdef";
    s += kHex[b >> 4];
    s += kHex[b & 15];
  }
  return s;
}

struct Md5Case { const char* text; const char* digest; };
constexpr Md5Case kRfcSuite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5, MatchesTheRfcTestSuite) {
  for (const auto& c : kRfcSuite) {
    EXPECT_EQ(Hex(Md5Of(reinterpret_cast<const uint8_t*>(c.text), std::strlen(c.text))), c.digest)
        << '"' << c.text << '"';
  }
}

TEST(Md5, AddInPiecesGivesTheSameDigest) {
  // Lengths around the 56- and 64-byte padding edges, split at every point into up to three calls.
  for (size_t length : {55, 56, 57, 63, 64, 65, 119, 120, 128, 200}) {
    std::vector<uint8_t> data(length);
    for (size_t i = 0; i < length; ++i) data[i] = uint8_t(i * 37 + 11);
    const Md5Digest whole = Md5Of(data.data(), data.size());
    Md5 md5;
    for (size_t a = 0; a <= length; a += 3) {
      for (size_t b = a; b <= length; b += 7) {
        md5.Add(data.data(), a);
        md5.Add(data.data() + a, b - a);
        md5.Add(data.data() + b, length - b);
        ASSERT_EQ(md5.Finish(), whole) << "length " << length << " split " << a << "," << b;
      }
    }
  }
}

TEST(Md5, TextIsFourGroupsEachFollowedByABlank) {
  uint8_t digest[16];
  for (int i = 0; i < 16; ++i) digest[i] = uint8_t(i);
  const Md5TextBuffer text = Md5Text(digest);
  EXPECT_STREQ(text.data(), "00010203 04050607 08090a0b 0c0d0e0f ");
  EXPECT_EQ(std::strlen(text.data()), 36u);
  const Md5Digest abc = Md5Of(reinterpret_cast<const uint8_t*>("abc"), 3);
  EXPECT_STREQ(Md5Text(abc.data()).data(), "90015098 3cd24fb0 d6963f7d 28e17f72 ");
}

// ---- several messages at once, on every path this processor has: each digest must be
// the one-message digest of the same bytes, whatever the lengths and their order.

class Md5ManyPath : public testing::TestWithParam<Md5Path> {
protected:
  void SetUp() override {
    if (!Md5PathAvailable(GetParam())) GTEST_SKIP() << "this processor or build has no " << Md5PathName(GetParam());
  }

  // Hashes `messages` on the path under test and compares every digest with Md5Of.
  void ExpectOneMessageDigests(const std::vector<Message>& messages, const std::string& what) {
    std::vector<Md5Digest> digests(messages.size());
    Md5Many(messages, digests, GetParam());
    for (size_t i = 0; i < messages.size(); ++i) {
      ASSERT_EQ(digests[i], Md5Of(messages[i].data(), messages[i].size()))
          << what << ": message " << i << " of " << messages.size() << ", " << messages[i].size() << " bytes";
    }
  }
};

Bytes RandomBytes(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b(size);
  for (auto& x : b) x = uint8_t(rng());
  return b;
}

TEST_P(Md5ManyPath, MatchesTheRfcTestSuite) {
  // The suite once (fewer messages than lanes), and three times over in one call (more
  // than lanes), so that texts also run in a lane that an earlier text has left.
  for (size_t copies : {1u, 3u}) {
    std::vector<Message> messages;
    std::vector<const char*> expected;
    for (size_t k = 0; k < copies; ++k) {
      for (const auto& c : kRfcSuite) {
        messages.emplace_back(reinterpret_cast<const uint8_t*>(c.text), std::strlen(c.text));
        expected.push_back(c.digest);
      }
    }
    std::vector<Md5Digest> digests(messages.size());
    Md5Many(messages, digests, GetParam());
    for (size_t i = 0; i < messages.size(); ++i) EXPECT_EQ(Hex(digests[i]), expected[i]) << i << " of " << copies;
  }
}

TEST_P(Md5ManyPath, EveryLengthUpToSeveralBlocks) {
  // Lengths 0 to 300 in one call: every padding case, lanes finishing one after the other
  // and taking the next message. The messages start at odd places in one buffer.
  const Bytes data = RandomBytes(301 * 302, 1);
  std::vector<Message> messages;
  size_t at = 0;
  for (size_t length = 0; length <= 300; ++length) {
    messages.emplace_back(data.data() + at + length % 7, length);
    at += length + 1;
  }
  ExpectOneMessageDigests(messages, "lengths 0 to 300");
  std::mt19937 rng(2);
  std::shuffle(messages.begin(), messages.end(), rng);
  ExpectOneMessageDigests(messages, "lengths 0 to 300 shuffled");
  // Each length also in a call of its own with one message more than the lanes.
  for (size_t length = 0; length <= 300; ++length) {
    std::vector<Message> same(Md5PathLanes(GetParam()) + 1, Message(data.data() + length, length));
    same.back() = Message(data.data(), 300 - length);
    ExpectOneMessageDigests(same, "length " + std::to_string(length) + " in every lane");
  }
}

TEST_P(Md5ManyPath, MessagesOfDifferentLengthsFinishAtDifferentTimes) {
  std::mt19937 rng(3);
  const Bytes data = RandomBytes(6 * 1024 * 1024 + 100, 4);
  // Multi-megabyte messages among small ones, two of them the same bytes, one empty,
  // one a few bytes longer than another: many more messages than lanes.
  const size_t kLengths[] = {3 * 1024 * 1024 + 17, 64 * 1024, 0, 5 * 1024 * 1024 + 63, 64 * 1024 - 1,
                             2 * 1024 * 1024 + 55, 6 * 1024 * 1024, 1, 119, 120, 4096, 65536 + 56};
  std::vector<Message> messages;
  for (size_t length : kLengths) messages.emplace_back(data.data() + 1 + length % 13, length);
  messages.emplace_back(messages[0]);
  for (int i = 0; i < 20; ++i) {
    const size_t length = rng() % 200000;
    messages.emplace_back(data.data() + rng() % (data.size() - length), length);
  }
  ExpectOneMessageDigests(messages, "mixed");
  // As many messages as lanes, all of one length but the first, which runs on alone.
  std::vector<Message> lanes(Md5PathLanes(GetParam()), Message(data.data() + 3, 1024 * 1024));
  lanes[0] = Message(data.data(), data.size());
  ExpectOneMessageDigests(lanes, "one long message among equal ones");
}

TEST_P(Md5ManyPath, HashesOnlyAsManyMessagesAsThereAreDigests) {
  const Bytes data = RandomBytes(1000, 5);
  const std::vector<Message> messages(10, Message(data.data(), data.size()));
  std::vector<Md5Digest> digests(6, Md5Digest{});
  Md5Many(std::span(messages).first(0), digests, GetParam());
  EXPECT_EQ(digests[0], Md5Digest{});
  Md5Many(messages, std::span(digests).first(5), GetParam());
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(digests[i], Md5Of(data.data(), data.size())) << i;
  EXPECT_EQ(digests[5], Md5Digest{});
}

INSTANTIATE_TEST_SUITE_P(Paths, Md5ManyPath,
                         testing::Values(Md5Path::Scalar, Md5Path::Sse2, Md5Path::Avx2, Md5Path::Avx512), [](const testing::TestParamInfo<Md5Path>& info) { return Md5PathName(info.param); });

TEST(Md5Many, BestPathIsAvailableAndTheDefault) {
  const Md5Path best = BestMd5Path();
  EXPECT_TRUE(Md5PathAvailable(best));
  EXPECT_TRUE(Md5PathAvailable(Md5Path::Scalar));
#if defined(__x86_64__)
  EXPECT_TRUE(Md5PathAvailable(Md5Path::Sse2));  // part of every x86-64 processor
#endif
  if (Md5PathAvailable(Md5Path::Avx512)) {
    EXPECT_EQ(best, Md5Path::Avx512);
  } else if (Md5PathAvailable(Md5Path::Avx2)) {
    EXPECT_EQ(best, Md5Path::Avx2);
  }
  const Bytes data = RandomBytes(5000, 6);
  std::vector<Message> messages;
  for (size_t i = 0; i < 20; ++i) messages.emplace_back(data.data() + i, data.size() - 40 * i);
  std::vector<Md5Digest> digests(messages.size());
  Md5Many(messages, digests);
  for (size_t i = 0; i < messages.size(); ++i) EXPECT_EQ(digests[i], Md5Of(messages[i].data(), messages[i].size()));
}

}  // namespace
