// The file-time text: time first, then the long date, in the given locale and zone.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/FileTimeText.h"
#include "text/Utility.h"

using namespace quarvel;

namespace {
constexpr uint64_t kMarch4th2024At154530Utc = 133540407300000000ull;
constexpr uint64_t kNewYearsEve1999At2359Utc = 125911583400000000ull;

// The zones by this system's names: IANA ids, or Windows' time-zone key names.
#ifdef _WIN32
constexpr const char* kBerlin = "W. Europe Standard Time";
constexpr const char* kTokyo = "Tokyo Standard Time";
#else
constexpr const char* kBerlin = "Europe/Berlin";
constexpr const char* kTokyo = "Asia/Tokyo";
#endif
}  // namespace

TEST(FileTimeText, PutsTheTimeWithoutSecondsBeforeTheLongDate) {
  struct TimeCase { uint64_t fileTime; const char* locale; const char* zone; const char* text; };
  const TimeCase cases[] = {
      {kMarch4th2024At154530Utc, "en_US", "UTC", "3:45 PM Monday, March 4, 2024"},
      {kMarch4th2024At154530Utc, "en_US", kBerlin, "4:45 PM Monday, March 4, 2024"},
      {kMarch4th2024At154530Utc, "de_DE", "UTC", "15:45 Montag, 4. M\xC3\xA4rz 2024"},
      // Local time decides the date.
      {kNewYearsEve1999At2359Utc, "en_US", kTokyo, "8:59 AM Saturday, January 1, 2000"},
      {kNewYearsEve1999At2359Utc + 9999999, "en_US", "UTC", "11:59 PM Friday, December 31, 1999"},
  };
  for (const TimeCase& c : cases)
    EXPECT_EQ(FileTimeText(c.fileTime, c.locale, c.zone), c.text) << c.locale << " " << c.zone;
}

TEST(FileTimeText, IsNotAvailableForTimesThatCannotBeConverted) {
  for (const uint64_t bad : {uint64_t(1) << 63, ~uint64_t(0)})
    EXPECT_EQ(FileTimeText(bad, "en_US", "UTC"), "n/a") << bad;
  // The earliest file time converts.
  EXPECT_EQ(FileTimeText(0, "en_US", "UTC"), "12:00 AM Monday, January 1, 1601");
}

TEST(FileTimeText, StaysWithin63BytesWithoutSplittingACharacter) {
  // Long month and weekday names in a script of multi-byte characters.
  for (const char* locale : {"ru_RU", "el_GR", "ja_JP", "ar_EG", "my_MM"}) {
    const std::string text = FileTimeText(kMarch4th2024At154530Utc, locale, "UTC");
    EXPECT_LE(text.size(), 63u) << locale;
    ASSERT_FALSE(text.empty()) << locale;
    // A cut never leaves the start of a sequence without its continuation bytes.
    size_t i = 0;
    while (i < text.size()) {
      const unsigned char lead = static_cast<unsigned char>(text[i]);
      const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      ASSERT_LE(i + length, text.size()) << locale << ": " << text;
      i += length;
    }
  }
}

TEST(FormatFileTime, GivesTheUsersTextInOneBufferOfTheRing) {
  const char* text = FormatFileTime(kMarch4th2024At154530Utc);
  const std::string expected = FileTimeText(kMarch4th2024At154530Utc);
  EXPECT_EQ(std::string(text), expected);
  for (int i = 0; i < 7; ++i) FormatNumber(i);
  EXPECT_EQ(std::string(text), expected) << "valid until eight further buffers are taken";
  FormatNumber(8);
  EXPECT_STREQ(text, "8") << "the eighth buffer taken after it overwrites it";
  EXPECT_STREQ(FormatFileTime(uint64_t(1) << 63), "n/a");
}
