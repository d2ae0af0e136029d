#include "app/WindowPlacement.h"

#include <algorithm>

namespace quarvel {

namespace {

bool Meet(const SettingsRect& a, const SettingsRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

bool UsesStoredRect(const SettingsRect& rect, const std::vector<SettingsRect>& workAreas) {
  if (rect.IsEmpty()) return false;
  for (const SettingsRect& area : workAreas) {
    if (!area.IsEmpty() && Meet(rect, area)) return true;
  }
  return false;
}

std::optional<SettingsRect> StoredRectToPlace(const SettingsRect& rect, const std::vector<SettingsRect>& workAreas) {
  const auto clamp = [](int32_t edge) { return std::clamp(edge, -kMaxWindowCoordinate, kMaxWindowCoordinate); };
  const SettingsRect placed{clamp(rect.left), clamp(rect.top), clamp(rect.right), clamp(rect.bottom)};
  if (!UsesStoredRect(placed, workAreas)) return std::nullopt;
  return placed;
}

WindowPoint CentredPoint(const SettingsRect& reference, int32_t width, int32_t height, const SettingsRect& workArea) {
  WindowPoint at;
  at.x = (reference.left + reference.right) / 2 - width / 2;
  at.y = (reference.top + reference.bottom) / 2 - height / 2;
  if (!workArea.IsEmpty()) {
    if (at.x + width > workArea.right) at.x = workArea.right - width;
    if (at.x < workArea.left) at.x = workArea.left;
    if (at.y + height > workArea.bottom) at.y = workArea.bottom - height;
    if (at.y < workArea.top) at.y = workArea.top;
  }
  return at;
}

}  // namespace quarvel
