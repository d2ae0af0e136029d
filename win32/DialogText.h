#pragma once
// Texts between the program (UTF-8) and the system's wide-character windows.
#include <string>
#include <string_view>

#include "win32/WinApi.h"

namespace quarvel {

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

// The system's 8-bit text (the paths the program keeps, LocalText) and UTF-16.
std::wstring WideFromLocal(std::string_view text);
std::string LocalFromWide(std::wstring_view text);

void SetWindowTextUtf8(HWND window, std::string_view text);
std::string WindowTextUtf8(HWND window);
std::wstring WindowTextWide(HWND window);

// Shows `path` (UTF-8) in `label`, shortened in the middle to the label's width
// (ShortenPathMiddle) as `font` draws it (the label's own font when null).
void ShowShortenedPath(HWND label, std::string_view path, HFONT font = nullptr);

// A multi-line text as an edit control shows it: each lone "\n" becomes "\r\n".
std::wstring WithControlLineEnds(std::wstring_view text);

}  // namespace quarvel
