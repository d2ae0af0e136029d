#include "OpenRct2Catalogue.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

OpenRct2Catalogue ReadOpenRct2Catalogue(const std::string& tsvPath) {
  // The object types that fit a DAT entry's 4 type bits, by number.
  static const char* const kTypes[] = {
      "ride",          "scenery_small", "scenery_large", "scenery_wall", "footpath_banner",  "footpath_legacy",
      "footpath_item", "scenery_group", "park_entrance", "water",        "scenario_meta",    "terrain_surface",
      "terrain_edge",  "station",       "music",         "footpath_surface",
  };
  OpenRct2Catalogue catalogue;
  std::ifstream in(tsvPath);
  std::string line;
  if (!in || !std::getline(in, line)) return catalogue;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream fields(line);
    for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
    if (f.size() != 6) continue;
    catalogue.identifiers.insert(f[0]);
    if (f[4].size() != 26) continue;
    for (unsigned long type = 0; type < std::size(kTypes); ++type)
      if (f[1] == kTypes[type] && (std::stoul(f[4].substr(0, 8), nullptr, 16) & 0x0F) == type)
        catalogue.datNames.insert(f[4].substr(9, 8));
  }
  return catalogue;
}
