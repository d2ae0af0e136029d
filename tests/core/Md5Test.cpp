#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "objfile/Md5.h"

using namespace quarvel;

namespace {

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

}  // namespace
