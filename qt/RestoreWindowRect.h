#pragma once
// Where a dialog opens: at its remembered rectangle, or centred.
#include "app/AppSettings.h"

class QWidget;

namespace quarvel {

// Places `window` at `rect` (left and top, width right - left, height bottom - top),
// without activating or raising it. Centres it instead, at its current size, when `rect`
// is empty or lies wholly outside the work area of every screen (for example one that is
// no longer attached). Call while the window is being set up, before it is shown.
void RestoreWindowRect(QWidget* window, const SettingsRect& rect);

// Centres `window` at its current size over its owner (the parent's window) when that is
// visible and not minimised, otherwise over the work area of its screen, then moves its
// left and top edges so that it stays within that work area.
void CenterWindow(QWidget* window);

// The work area of the screen `window` is on (or of the primary screen), less the title
// bar the window system puts above a window: the most a window's own area may take.
SettingsRect ClientWorkArea(const QWidget* window);

// The rectangle to remember for `window`, in the form RestoreWindowRect takes back: the
// window's area without the frame the window system draws around it, so that a
// rectangle read and written back never makes the window grow.
SettingsRect WindowRectOf(const QWidget* window);

}  // namespace quarvel
