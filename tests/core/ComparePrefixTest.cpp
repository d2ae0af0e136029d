#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "text/Utility.h"
#include "kit/TestSystem.h"
#include "objfile/KnownObjects.h"

using namespace quarvel;

namespace {

struct CompareCase {
  const char* text;
  const char* name;
  bool caseSensitive;
  int result;
};

constexpr CompareCase kCompares[] = {
    {"nogridlines", "nogrid", false, 2},   // only the shorter length counts
    {"no", "nogrid", false, 2},
    {"NOGRID", "nogrid", false, 2},
    {"NOVERIFY", "noverify", false, 2},
    {"Language", "language", false, 2},
    {"", "language", false, 2},            // an empty text equals every text
    {"custom", "", false, 2},
    {"no-grid", "no grid", false, 2},      // punctuation and blanks are ignored ...
    {"nogrid!", "no-grid", false, 2},
    {"!A", "A#", false, 2},
    {"no-grid", "nogrid", false, 1},       // ... after the common length is taken
    {"4X4     ", "4X4", false, 2},
    {"lang=5", "language", false, 1},      // "lang5" against "langua"
    {"a", "b", false, 1},
    {"b", "a", false, 3},
    {"9", "A", false, 1},                  // digits before letters
    {"4X4     ", "4X4DINER", false, 1},    // a padded name before longer ones
    {"AA", "AB", false, 1},                // no contractions of any language
    {"CH", "H", false, 1},
    {"Y", "J", false, 3},
    {"NOGRID", "nogrid", true, 3},         // case counts when asked to
    {"nogrid", "nogrid", true, 2},
    {"caf\xE9", "CAF\xC9", false, 2},      // Windows-1252 e acute, either case
    {"caf\xE9", "cafe", false, 3},         // accents are not ignored
    {"\x8A", "\x9A", false, 2},            // S caron in 0x80-0x9F, either case
    {"\x80" "A", "A\x80", false, 2},        // currency signs are symbols too: the euro sign is ignored
};

TEST(ComparePrefix, ComparesTheCommonLengthIgnoringSymbolsAndCase) {
  for (const CompareCase& c : kCompares) {
    EXPECT_EQ(ComparePrefix(c.text, c.name, c.caseSensitive), c.result)
        << '"' << c.text << "\" / \"" << c.name << '"' << (c.caseSensitive ? " (case)" : "");
  }
}

TEST(ComparePrefix, NullTexts) {
  EXPECT_EQ(ComparePrefix(nullptr, nullptr), 2);
  EXPECT_EQ(ComparePrefix(nullptr, "nogrid"), 1);
  EXPECT_EQ(ComparePrefix(nullptr, ""), 1);
  EXPECT_EQ(ComparePrefix("nogrid", nullptr), 3);
}

// Locales whose own rules would break option matching or the catalogue order: Turkish
// dotless i, Danish "AA" after "Z", Lithuanian "Y" next to "I", Czech "CH" after "H".
constexpr const char* kLocales[] = {"tr_TR", "da_DK", "lt_LT", "cs_CZ"};

TEST(ComparePrefix, AnswersAlikeInEveryLocale) {
  for (const char* locale : kLocales) {
    // On a fresh thread, which starts under the locale (and opens collators of its own).
    RunInLocale(locale, [locale] {
      for (const CompareCase& c : kCompares) {
        EXPECT_EQ(ComparePrefix(c.text, c.name, c.caseSensitive), c.result)
            << locale << ": \"" << c.text << "\" / \"" << c.name << '"';
      }
    });
  }
}

TEST(ComparePrefix, CatalogueWalkFindsEveryRowInEveryLocale) {
  for (const char* locale : kLocales) {
    // On a fresh thread, which starts under the locale (and opens collators of its own).
    RunInLocale(locale, [locale] {
      for (const KnownObject& row : KnownObjectCatalogue()) {
        char lower[sizeof row.name];
        for (size_t i = 0; i < sizeof lower; ++i) lower[i] = char(std::tolower(row.name[i]));
        ASSERT_EQ(FindKnownObject(row.name, row.source), &row) << locale << ": " << row.name;
        ASSERT_EQ(FindKnownObject(lower, row.source), &row) << locale << ": " << lower;
      }
    });
  }
}

}  // namespace
