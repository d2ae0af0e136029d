#pragma once
// The strings of an OpenRCT2 object: which keys and locales the engine reads, and the
// text it shows in a language.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace quarvel {

// The 29 locale codes OpenRCT2 reads, in its own order ("ar-EG" ... "vi-VN"); any other
// code is dropped.
bool IsKnownLocale(std::string_view code);
// Its position in that order; -1 for an unknown code.
int32_t LocaleOrder(std::string_view code);

// The string keys the engine reads: name, description, park_name, details, capacity,
// vehicleName.
bool IsReadStringKey(std::string_view key);

// The locale of a language number as the DAT files number them (0 British English, 1 US
// English, 2 French, 3 German, 4 Spanish, 5 Italian, 6 Dutch, 7 Swedish, 8 Japanese,
// 9 Korean, 10 Chinese simplified, 11 Chinese traditional, 13 Portuguese); "en-GB" for 12
// and any other number.
std::string_view LocaleOfLanguage(int32_t language);

struct ObjectString {
  std::string key;
  std::string locale;
  std::string text;
};

// Every string the definition's "strings" holds under a key the engine reads, known
// locale or not, keys and locales each in alphabetical order ("strings" missing or not
// an object: none).
std::vector<ObjectString> ReadObjectStrings(const nlohmann::json& root);

// The text the engine shows for `key` in `language`: that language's locale, else
// en-GB, else the first known locale present in the engine's order; "" when none.
std::string ChosenText(const std::vector<ObjectString>& strings, std::string_view key, int32_t language);

}  // namespace quarvel
