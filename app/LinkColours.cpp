/*
 * Turns the browser's two colour texts into packed link colours; a text that fails to parse falls
 * back to the built-in colour, as does a missing one.
 */
#include "app/LinkColours.h"

namespace quarvel {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::optional<uint32_t> ParseAnchorColour(std::string_view text) {
  uint32_t colour = 0;
  size_t at = 0;
  for (int part = 0; part < 3; ++part) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    uint32_t value = 0;
    size_t digits = 0;
    // Stops after four digits, so value stays at most 9999; "0255" passes, while "00255" fails at
    // the leftover 5.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 4; ++at, ++digits)
      value = value * 10 + uint32_t(text[at] - '0');
    if (digits == 0 || value > 255) return std::nullopt;
    while (at < text.size() && IsBlank(text[at])) ++at;
    if (part < 2) {
      if (at >= text.size() || text[at] != ',') return std::nullopt;
      ++at;
    }
    // "255,128,0" builds up as 0xFF, 0xFF80, 0xFF8000.
    colour = (colour << 8) | value;
  }
  if (at != text.size()) return std::nullopt;
  return colour;
}

LinkColours MakeLinkColours(std::optional<std::string_view> anchor, std::optional<std::string_view> visited) {
  LinkColours colours;
  if (anchor) colours.normal = ParseAnchorColour(*anchor).value_or(kLinkColour);
  if (visited) colours.visited = ParseAnchorColour(*visited).value_or(kVisitedLinkColour);
  return colours;
}

}  // namespace quarvel
