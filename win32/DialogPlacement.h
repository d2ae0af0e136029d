#pragma once
// Where a window opens, and the rectangle it leaves behind, by the application layer's
// placement rules. A remembered rectangle is the window's own area, inside the frame the
// system draws round it (its client area), in screen pixels: the convention of every front
// end (app/WindowPlacement.h), so that a rectangle read and written back never makes a
// window grow or wander, whatever the frame is like.
#include "app/AppSettings.h"
#include "win32/WinApi.h"

namespace quarvel {

// The rectangle to remember for `window`, in the form RestoreWindowRect takes back. A
// minimised or maximised window gives the place it has when restored.
SettingsRect WindowRectOf(HWND window);

// Places `window` so that its own area is `rect` (its edges brought within reach,
// StoredRectToPlace), without changing its z-order, without redrawing and without
// activating it, when `rect` is not empty and meets a monitor's work area; otherwise
// centres it at its own size over its owner.
void RestoreWindowRect(HWND window, const SettingsRect& rect);

// Centres `window`, frame and all, over `reference` when that is visible and not
// minimised, otherwise over the work area of its monitor, and keeps it within that work
// area (CentredPoint).
void CenterWindow(HWND window, HWND reference);

// The work area of the monitor nearest to `window` (the primary one for none).
SettingsRect WorkAreaOf(HWND window);

}  // namespace quarvel
