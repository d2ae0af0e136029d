#pragma once
// Where a window opens, and the rectangle it leaves behind, in the convention both front
// ends keep in the settings: the window's area inside the frame the system draws round it
// (its client area), in screen pixels. A rectangle read and written back therefore never
// makes a window grow or wander, whatever the frame is like.
#include <windows.h>

#include "app/AppSettings.h"

namespace quarvel {

// Places `window` so that its client area is `rect`, without changing its z-order,
// without redrawing and without activating it. Centres it at its current size instead
// when `rect` is empty or meets no monitor's work area (UsesStoredRect).
void RestoreWindowRect(HWND window, const SettingsRect& rect);

// Centres `window` at its current size over its owner when that is visible and not
// minimised, otherwise over the work area of its monitor, then moves its left and top
// edges so that it stays within that work area (CentredPoint).
void CenterWindow(HWND window);

// The rectangle to remember for `window`, in the form RestoreWindowRect takes back. A
// minimised or maximised window gives the place it has when restored.
SettingsRect WindowRectOf(HWND window);

// The work area of the monitor nearest to `window` (the primary one for none).
SettingsRect WorkAreaOf(HWND window);

}  // namespace quarvel
