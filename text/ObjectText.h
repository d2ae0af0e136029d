#pragma once
// The texts of object files (names, string tables, details) as UTF-8, the texts windows
// and outputs show.
#include <string>
#include <string_view>

namespace quarvel {

// Windows-1252 to UTF-8. The five bytes that code page leaves undefined become the C1
// control characters of the same value, as Windows converts them.
std::string Windows1252ToUtf8(std::string_view text);

// An object text for a window: the system's 8-bit code page on Windows (the ANSI code
// page); elsewhere Windows-1252, the code page the game's objects are written in (the
// system's own 8-bit encoding, UTF-8 say, would garble them).
std::string ObjectTextToUtf8(std::string_view text);

}  // namespace quarvel
