#pragma once
// The texts of the Windows front end: the W APIs take UTF-16; the application layer
// speaks UTF-8; paths and the fixed records hold the system's 8-bit text (LocalText).
#include <windows.h>

#include <string>
#include <string_view>

namespace quarvel {

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

// The system's 8-bit text (a path) and UTF-16.
std::wstring WideFromLocal(std::string_view text);
std::string LocalFromWide(std::wstring_view text);

// A window's text as UTF-8.
std::string WindowTextUtf8(HWND window);

}  // namespace quarvel
