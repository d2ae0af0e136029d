#pragma once
// Identifiers of OpenRCT2's own objects that later versions renamed: the engine drops an
// object that still carries one ("Mixed install detected. Not loading").
#include <string_view>

namespace quarvel {

// True for the old forms: "rct2.<name>", "rct2.ww.<name>", "rct2.tt.<name>" and
// "official.<name>" (no type part), and the early footpath names with a
// "pathsurface" or "railings" part in place of "footpath_surface" or "footpath_railings".
bool IsRenamedIdentifier(std::string_view id);

}  // namespace quarvel
