#pragma once
// Texts as quarvel-cli writes them. Object texts are Windows-1252 in the files and are
// written as UTF-8 (Windows1252ToUtf8 of text/ObjectText.h); paths are the file system's
// bytes. No text reaches the terminal or a
// tab-separated cell with a control character in it: the table and "info" show each one
// as \xNN, the tab-separated form escapes them (JSON escapes by its own rules).
#include <cstddef>
#include <string>
#include <string_view>

namespace quarvel {

// A text for people (the table, info): valid UTF-8 stays as it is, but every control
// character (C0, DEL, C1) and every byte that is not part of valid UTF-8 (a path's bytes
// as the file system has them) is shown as \xNN, one for each byte.
std::string VisibleText(std::string_view text);

// A text for a tab-separated cell: backslash, tab, line feed and carriage return as
// \\ \t \n \r; every other control character (C0, DEL, C1) and every byte that is not
// part of valid UTF-8 as \xNN, one for each byte. A cell is then printable UTF-8, and
// undoing the escapes gives back the bytes.
std::string EscapeTsv(std::string_view text);

// How many characters VisibleText's or EscapeTsv's result takes on a terminal: one for
// each character (wide East Asian characters aside).
size_t DisplayWidth(std::string_view text);

}  // namespace quarvel
