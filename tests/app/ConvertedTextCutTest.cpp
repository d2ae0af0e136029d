#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/ConvertedTextCut.h"

using namespace quarvel;

namespace {

std::string Same(std::string_view text) { return std::string(text); }

// Every character as one byte, '?' for those beyond ASCII: the system's 8-bit text of a
// code page.
std::string OneBytePerCharacter(std::string_view text) {
  std::string out;
  for (char c : text)
    if (!IsUtf8ContinuationByte(c)) out += static_cast<unsigned char>(c) < 0x80 ? c : '?';
  return out;
}

TEST(CutConvertedText, KeepsTheWholeCharactersThatFit) {
  struct Case { std::string utf8; size_t limit; bool oneByte; std::string expected; };
  const std::string e = "\xC3\xA9";      // two bytes in UTF-8
  const std::string euro = "\xE2\x82\xAC";  // three
  const Case kCases[] = {
      {"abc", 3, false, "abc"},
      {"abcd", 3, false, "abc"},
      {"ab" + e, 3, false, "ab"},
      {"ab" + e, 4, false, "ab" + e},
      {"a" + euro + "b", 3, false, "a"},
      {"a" + euro + "b", 4, false, "a" + euro},
      {euro, 2, false, ""},
      {"", 0, false, ""},
      {"abc", 0, false, ""},
      {"ab" + e + euro + "cd", 4, true, "ab??"},
      {std::string(300, 'x') + e, 259, true, std::string(259, 'x')},
      {std::string(258, 'x') + e + "y", 259, true, std::string(258, 'x') + "?"},
      // Bytes that start no character are characters of their own, never dropped whole.
      {std::string(300, '\xAD'), 259, false, std::string(259, '\xAD')},
      {"ab\xE2\x82" + std::string(300, 'c'), 4, false, "ab\xE2\x82"},
      {"\xC3" + std::string(300, 'c'), 3, false, "\xC3" "cc"},
  };
  for (const Case& c : kCases) {
    const std::string got =
        c.oneByte ? CutConvertedText(c.utf8, c.limit, OneBytePerCharacter) : CutConvertedText(c.utf8, c.limit, Same);
    EXPECT_EQ(got, c.expected) << c.utf8.size() << " bytes to " << c.limit;
  }
}

// A long text costs work in proportion to its length, not to its square: it was cut one
// character at a time, converting the rest again each time.
TEST(CutConvertedText, ConvertsALongTextOnceAndOnlyItsStartAgain) {
  struct Case { const char* what; std::string utf8; };
  const Case kCases[] = {
      {"letters", std::string(100000, 'a')},
      {"accents", [] {
         std::string s;
         for (int i = 0; i < 50000; ++i) s += "\xC3\xA9";
         return s;
       }()},
  };
  for (const Case& c : kCases) {
    size_t converted = 0;
    const auto counting = [&](std::string_view text) {
      converted += text.size();
      return std::string(text);
    };
    const std::string cut = CutConvertedText(c.utf8, 259, counting);
    EXPECT_LE(cut.size(), 259u) << c.what;
    EXPECT_GE(cut.size(), 258u) << c.what;
    // Once the whole text, then at most 259 characters, cut shorter a character at a time.
    EXPECT_LE(converted, c.utf8.size() + 260 * 4 * 260) << c.what;
  }
}

}  // namespace
