#include "openrct2/ObjectStrings.h"

#include <iterator>

namespace quarvel {

namespace {

constexpr std::string_view kLocales[] = {
    "ar-EG", "ca-ES", "zh-CN", "zh-TW", "cs-CZ", "da-DK", "de-DE", "en-GB", "en-US", "eo-ZZ",
    "es-ES", "fr-FR", "fr-CA", "gl-ES", "it-IT", "ja-JP", "ko-KR", "hu-HU", "nl-NL", "nb-NO",
    "pl-PL", "pt-BR", "ru-RU", "fi-FI", "sv-SE", "tr-TR", "uk-UA", "vi-VN",
};

constexpr std::string_view kKeys[] = {"name", "description", "park_name", "details", "capacity", "vehicleName"};

}  // namespace

int32_t LocaleOrder(std::string_view code) {
  for (size_t i = 0; i < std::size(kLocales); ++i)
    if (kLocales[i] == code) return int32_t(i);
  return -1;
}

bool IsKnownLocale(std::string_view code) { return LocaleOrder(code) >= 0; }

bool IsReadStringKey(std::string_view key) {
  for (auto k : kKeys)
    if (k == key) return true;
  return false;
}

std::string_view LocaleOfLanguage(int32_t language) {
  constexpr std::string_view kByLanguage[] = {"en-GB", "en-US", "fr-FR", "de-DE", "es-ES", "it-IT", "nl-NL",
                                              "sv-SE", "ja-JP", "ko-KR", "zh-CN", "zh-TW", "en-GB", "pt-BR"};
  return language >= 0 && size_t(language) < std::size(kByLanguage) ? kByLanguage[language] : "en-GB";
}

std::vector<ObjectString> ReadObjectStrings(const nlohmann::json& root) {
  std::vector<ObjectString> strings;
  auto table = root.find("strings");
  if (table == root.end() || !table->is_object()) return strings;
  for (auto key = table->begin(); key != table->end(); ++key) {
    if (!IsReadStringKey(key.key()) || !key->is_object()) continue;
    for (auto locale = key->begin(); locale != key->end(); ++locale)
      strings.push_back({key.key(), locale.key(), locale->is_string() ? locale->get<std::string>() : std::string()});
  }
  return strings;
}

std::string ChosenText(const std::vector<ObjectString>& strings, std::string_view key, int32_t language) {
  const ObjectString* best = nullptr;
  int32_t bestRank = 0;
  const std::string_view wanted = LocaleOfLanguage(language);
  for (const auto& s : strings) {
    if (s.key != key) continue;
    const int32_t order = LocaleOrder(s.locale);
    if (order < 0) continue;
    // 0 the language's own, 1 British English, then the engine's order.
    const int32_t rank = s.locale == wanted ? 0 : s.locale == "en-GB" ? 1 : 2 + order;
    if (best == nullptr || rank < bestRank) {
      best = &s;
      bestRank = rank;
    }
  }
  return best ? best->text : std::string();
}

}  // namespace quarvel
