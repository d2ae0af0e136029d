#pragma once
// The image lists of a definition, in the order the engine builds its image table on
// load: the "images" list, a water object's palettes; "noCsgImages", the list used
// instead when RollerCoaster Tycoon 1's graphics are not installed, is checked too.
#include <cstdint>

#include <nlohmann/json.hpp>

#include "openrct2/Findings.h"
#include "openrct2/ObjectImages.h"

namespace quarvel {

// Adds the images of `root` (objectType `type`) to `images`. With `checkFallback` the
// "noCsgImages" list is loaded too, apart, for its problems only.
void AddDefinitionImages(const nlohmann::json& root, uint32_t type, ObjectImages& images, Findings& findings,
                         const ObjectMembers* fallbackMembers);

}  // namespace quarvel
