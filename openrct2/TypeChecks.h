#pragma once
// What OpenRCT2's reader of each object type checks at the index scan, beyond the common
// fields: ride types and shop items, sprite groups, station styles, scenery group
// entries, music tracks, audio samples, peep names and animations, climates.
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "openrct2/Findings.h"

namespace quarvel {

// Checks the definition `root` of an object of `type` with identifier `id`. A value the
// engine reads without looking at its JSON type refuses a .parkobj but crashes the game
// for a loose JSON file (`looseJson`).
void CheckTypeProperties(const nlohmann::json& root, uint32_t type, std::string_view id, bool looseJson,
                         Findings& findings);

}  // namespace quarvel
