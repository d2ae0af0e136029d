#pragma once
// Where a window opens: the rules over rectangles, whatever draws the window. All
// rectangles are screen pixels, right and bottom exclusive (SettingsRect).
//
// A remembered rectangle is the window's own area, inside the frame the window system
// draws round it (the client area of a Windows window, a Qt window's geometry), in every
// front end: what a window leaves behind is what it takes back, so it never grows or
// wanders from run to run, and the settings file means the same on every system.
#include <optional>
#include <vector>

#include "app/AppSettings.h"

namespace quarvel {

// Whether a remembered rectangle is used as it stands: it is not empty and meets at
// least one of the work areas (a rectangle from a monitor no longer attached does not).
// Otherwise the window is centred at its own size.
bool UsesStoredRect(const SettingsRect& rect, const std::vector<SettingsRect>& workAreas);

// The farthest a window's edge is placed from the origin: X11 keeps window coordinates in
// 16 bits, and a width, a height or a frame worked out from such edges never overflows.
constexpr int32_t kMaxWindowCoordinate = 32767;

// Where a window with a remembered rectangle goes: the rectangle with each edge brought
// within kMaxWindowCoordinate of the origin, when that is used (UsesStoredRect); nothing
// when the window is to be centred. Both front ends place their windows by it.
std::optional<SettingsRect> StoredRectToPlace(const SettingsRect& rect, const std::vector<SettingsRect>& workAreas);

// The top-left corner of a window of `width` x `height` centred over `reference` (the
// owner's frame when it is visible and not minimised, otherwise the work area), then
// moved so that its left and top edges keep it within `workArea` (when that is not empty).
struct WindowPoint {
  int32_t x = 0, y = 0;
};
WindowPoint CentredPoint(const SettingsRect& reference, int32_t width, int32_t height, const SettingsRect& workArea);

}  // namespace quarvel
