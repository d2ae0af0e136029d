#include "openrct2/ObjectKinds.h"

#include <iterator>

#include "objfile/ObjectFile.h"

namespace quarvel {

namespace {

constexpr std::string_view kTypeNames[] = {
    "ride",          "scenery_small",   "scenery_large",    "scenery_wall", "footpath_banner",
    "footpath_legacy", "footpath_item", "scenery_group",    "park_entrance", "water",
    "scenario_meta", "terrain_surface", "terrain_edge",     "station",      "music",
    "footpath_surface", "footpath_railings", "audio",       "peep_names",   "peep_animations",
    "climate",
};
static_assert(std::size(kTypeNames) == kOpenRct2ObjectTypeCount);

}  // namespace

int32_t ObjectTypeOfName(std::string_view name) {
  for (size_t i = 0; i < std::size(kTypeNames); ++i)
    if (kTypeNames[i] == name) return int32_t(i);
  return -1;
}

std::string_view ObjectTypeName(uint32_t type) { return type < std::size(kTypeNames) ? kTypeNames[type] : ""; }

int32_t SourceOfGameName(std::string_view name) {
  if (name == "rct2") return Game;
  if (name == "rct2ww") return ExpansionWW;
  if (name == "rct2tt") return ExpansionTT;
  if (name == "rct1") return Rct1;
  if (name == "rct1aa") return Rct1AddedAttractions;
  if (name == "rct1ll") return Rct1LoopyLandscapes;
  if (name == "official") return OpenRct2Official;
  return Custom;
}

}  // namespace quarvel
