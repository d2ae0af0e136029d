#pragma once
// The names an OpenRCT2 object definition gives its kind: its objectType and its source
// games.
#include <cstdint>
#include <string_view>

namespace quarvel {

// The number of an objectType name ("ride" 0 ... "climate" 20, compared exactly); -1
// for any other text.
int32_t ObjectTypeOfName(std::string_view name);

// The objectType name of a number 0 to 20; "" otherwise.
std::string_view ObjectTypeName(uint32_t type);

// The ObjectSource of one sourceGame name: "rct2" Game, "rct2ww" ExpansionWW, "rct2tt"
// ExpansionTT, "rct1" Rct1, "rct1aa" Rct1AddedAttractions, "rct1ll" Rct1LoopyLandscapes,
// "official" OpenRct2Official; "custom" and any other text Custom.
int32_t SourceOfGameName(std::string_view name);

}  // namespace quarvel
