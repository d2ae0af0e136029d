#pragma once
// Measuring what a dialog's texts and pictures need against the room they have, and
// opening the dialog large enough for them (the rules are WindowSizing's). Widths and
// heights are pixels of the controls' client areas.
#include <string_view>

#include "app/WindowSizing.h"
#include "win32/WinApi.h"

namespace quarvel {

// The width of `text` in `font` (the window's own font when null).
int TextWidthIn(HWND window, std::wstring_view text, HFONT font = nullptr);

// Across: an edit control's whole text with its margins and the caret after it; a text
// drawn in a control's client area; the window's caption beside its icon and buttons.
ContentFit EditFitAcross(HWND edit);
ContentFit TextFitAcross(HWND control, std::wstring_view text, HFONT font);
ContentFit CaptionFitAcross(HWND window);
// Down: a multi-line edit control that wraps its lines at its present width.
ContentFit WrappedTextFitDown(HWND edit);

// Makes `window` larger by `shortfall` (GrownToShow, within the work area of its
// monitor); its resize map lays the controls out again.
void GrowWindowBy(HWND window, const WindowSize& shortfall);

}  // namespace quarvel
