#pragma once
// What the program's report-view lists share: columns set up from their specs, the four
// flags as the rows' images, the header's sort arrows, cell texts handed to the list as it
// asks for them, and widths measured over every row in the list's own font.
#include "win32/WinApi.h"

#include <functional>
#include <string>

#include "app/ObjectRows.h"

namespace quarvel {

// The room the list leaves round a cell's text, both sides together (as its own fitting
// does).
constexpr int kCellPadding = 12;

// Inserts column `index` of `spec`: its alignment, its initial width when it has one, and
// its header text unless `withHeader` is false.
void InsertListColumn(HWND list, int index, const ObjectColumnSpec& spec, bool withHeader);

// The flags of bitmap `flagBitmap` as the rows' small images (the list destroys them when
// it goes); false when they cannot be loaded, and the rows then have no icons.
bool SetFlagImages(HWND list, HINSTANCE instance, int flagBitmap);

// The header's arrows as `arrowOf` says for each of the list's columns.
void ShowHeaderArrows(HWND list, const std::function<SortArrow(int column)>& arrowOf);

// `text` into the buffer of a list's LVN_GETDISPINFO, cut to what the buffer holds.
void CopyCellText(LVITEMW& item, const std::wstring& text);

// The widest of `rows` texts given by `textOf`, in the list's font; -1 without rows.
int WidestText(HWND list, int rows, const std::function<std::wstring(int row)>& textOf);

// How wide the header's text of column `column` is, in the header's font.
int HeaderTextWidth(HWND list, int column);

// The room a row's image takes in the first column, with the gap the list leaves after
// it; -1 when the list has no rows to measure.
int ImageRoom(HWND list);

}  // namespace quarvel
