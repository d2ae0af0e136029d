#pragma once
// The system's 8-bit texts (paths, and what the program keeps in its fixed records) and
// UTF-8, the texts the windows show and the settings file holds.
//
// Outside Windows the system's 8-bit texts are UTF-8 already: both conversions give the
// bytes unchanged. On Windows they are in the ANSI code page; a character the code page
// lacks becomes '?'.
#include <string>
#include <string_view>

namespace quarvel {

std::string Utf8FromLocalText(std::string_view text);
std::string LocalTextFromUtf8(std::string_view text);

}  // namespace quarvel
