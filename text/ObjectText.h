#pragma once
// The texts of object files (names, string tables, details) as UTF-8, the texts windows
// and outputs show.
#include <string>
#include <string_view>

namespace quarvel {

// Windows-1252 to UTF-8. The five bytes that code page leaves undefined become the C1
// control characters of the same value, as Windows converts them.
std::string Windows1252ToUtf8(std::string_view text);

// UTF-8 to Windows-1252: each character the code page has becomes its byte, any other
// (and any byte that is no part of a well-formed UTF-8 character) becomes '?'.
std::string Utf8ToWindows1252(std::string_view text);

// An object text for a window or an output: Windows-1252, the code page the game's
// objects are written in, on every system. Neither the ANSI code page of a Windows
// machine nor the 8-bit encoding of another system (UTF-8, say) is taken: either would
// show a name with bytes above 0x7F differently from machine to machine.
std::string ObjectTextToUtf8(std::string_view text);

}  // namespace quarvel
