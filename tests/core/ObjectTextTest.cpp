// Object texts reach windows and outputs as Windows-1252 on every system.
#include <gtest/gtest.h>

#include <string>

#include "text/ObjectText.h"

using namespace quarvel;

namespace {

TEST(ObjectText, IsWindows1252WhateverTheSystemsCodePage) {
  struct Case {
    std::string bytes, utf8;
  };
  const Case kCases[] = {
      {"RCT2 Ride", "RCT2 Ride"},
      {"\x80uro", "\xE2\x82\xACuro"},             // 0x80 is the euro sign
      {"Caf\xE9", "Caf\xC3\xA9"},                 // 0xE9 e acute
      {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},
      {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // undefined: C1 controls
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(ObjectTextToUtf8(c.bytes), c.utf8);
    EXPECT_EQ(Windows1252ToUtf8(c.bytes), c.utf8);
  }
}

}  // namespace
