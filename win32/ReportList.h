#pragma once
// What the program's report-view lists share: columns set up from their descriptions, the four
// flags as the rows' images, the header's sort arrows, cell texts handed to the list as it
// asks for them, and widths measured over every row in the list's own font.
#include "win32/WinApi.h"

#include <functional>
#include <string>

#include "app/ObjectRows.h"

namespace quarvel {

// The room the list leaves round a cell's text, both sides together (as its own fitting
// does); the room it leaves after a row's image, in the first column; the flags' size.
constexpr int kCellPadding = 12;
constexpr int kImagePadding = 10;
constexpr int kFlagSize = 24;
// The room a header leaves round its text, and what its sort arrow takes beside it.
constexpr int kHeaderPadding = 12;
constexpr int kSortArrowRoom = 16;

// Inserts column `index` of `info`: its alignment, its initial width when it has one, and
// its header text unless `withHeader` is false.
void InsertListColumn(HWND list, int index, const ObjectColumnInfo& info, bool withHeader);

// The flags of bitmap `flagBitmap` as the rows' small images (the list destroys them when
// it goes); false when they cannot be loaded, and the rows then have no icons.
bool SetFlagImages(HWND list, HINSTANCE instance, int flagBitmap);

// The header's arrows as `arrowOf` says for each of the list's columns.
void ShowHeaderArrows(HWND list, const std::function<SortArrow(int column)>& arrowOf);

// `text` into the buffer of a list's LVN_GETDISPINFO, cut to what the buffer holds.
void CopyCellText(LVITEMW& item, const std::wstring& text);

// The widest of `rows` texts given by `textOf`, in the list's font; -1 without rows.
int WidestText(HWND list, int rows, const std::function<std::wstring(int row)>& textOf);

// A header's width for `text` (UTF-8) and its sort arrow, in the header's font.
int HeaderTextRoom(HWND list, const char* text);

// The width a row's image takes in the first column, with the room the list leaves after
// it, in a row at `row`'s place (false when the list has no such row).
bool FlagCellWidth(HWND list, int row, int& width);

}  // namespace quarvel
