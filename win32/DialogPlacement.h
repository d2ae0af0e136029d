#pragma once
// Where a dialog opens: its remembered rectangle, or centred over its owner, by the
// application layer's placement rules. Rectangles are what GetWindowRect gives and
// SetWindowPos takes back, in screen pixels.
#include "app/AppSettings.h"
#include "win32/WinApi.h"

namespace quarvel {

SettingsRect WindowRectOf(HWND window);

// Centres `window` over `reference` when that is visible and not minimised, otherwise
// over the work area of its monitor, and keeps it within that work area.
void CenterWindow(HWND window, HWND reference);

// Puts `window` at `rect` when that is not empty and meets a monitor's work area;
// otherwise centres it at its own size over its owner.
void RestoreWindowRect(HWND window, const SettingsRect& rect);

}  // namespace quarvel
