#pragma once
// Letter case of ASCII only, as the file system and the list tell names apart: 'A'-'Z'
// fold to 'a'-'z'; every other byte, those above 0x7F included, stays as it is.
#include <algorithm>
#include <string_view>

namespace quarvel {

constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
constexpr char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

constexpr bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

}  // namespace quarvel
