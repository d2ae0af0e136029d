#pragma once
// The colours of a link: the web browser's anchor colours where the user's settings have
// them, otherwise blue, and purple once visited.
#include <cstdint>
#include <optional>
#include <string_view>

namespace quarvel {

// Colours as 0x00RRGGBB.
constexpr uint32_t kLinkColour = 0x0000FF;
constexpr uint32_t kVisitedLinkColour = 0x800080;

struct LinkColours {
  uint32_t normal = kLinkColour;
  uint32_t visited = kVisitedLinkColour;
};

// A colour setting in the browser's form "R,G,B" (each 0 to 255, blanks around the
// numbers allowed); nothing for any other text.
std::optional<uint32_t> ParseAnchorColour(std::string_view text);

// The link colours from the browser's two settings (either may be missing or unreadable).
LinkColours MakeLinkColours(std::optional<std::string_view> anchor, std::optional<std::string_view> visited);

}  // namespace quarvel
