#pragma once
// How large windows open when nothing is remembered, and how the object list's last
// column takes what is left: rules over sizes the front end has measured in its own
// fonts and styles. All sizes are pixels.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "app/AppSettings.h"
#include "app/ObjectRows.h"

namespace quarvel {

struct WindowSize {
  int32_t width = 0, height = 0;
  bool operator==(const WindowSize&) const = default;
};

// The size of a rectangle (nothing for an empty one).
WindowSize SizeOf(const SettingsRect& rect);

// The rows the main window shows on its first run.
constexpr int32_t kFirstRunRows = 20;

// The texts of a typical row of the object list, by column (none for the status column,
// which shows only its flag): the first window is made wide enough for them.
std::string_view TypicalRowText(int column);

// What the front end measured of the object list.
struct ObjectListMeasures {
  struct Column {
    int32_t cell = 0;    // the typical row's cell: its text (or the flag) and the room round it
    int32_t header = 0;  // the header's text, its sort arrow and the room round them
  };
  std::array<Column, kObjectColumnCount> columns{};
  int32_t rowHeight = 0;     // one row
  int32_t headerHeight = 0;  // the header above the rows
  int32_t frame = 0;         // the list's border, on each side
  int32_t scrollBar = 0;     // the vertical scroll bar's width
};

// How wide a column is made for a typical row: its cell or its header, whichever is wider.
int32_t TypicalColumnWidth(const ObjectListMeasures::Column& column);

// The main window's size when no rectangle is remembered. `minimum` is the window at the
// size of its template, which is also the least it can be made, and `listAtMinimum` the
// object list's size in it. The window grows by what the list lacks at that size to show
// every column of a typical row side by side and kFirstRunRows rows under its header,
// with the vertical scroll bar; it is then cut to `workArea` (when that is not empty) and
// never made smaller than `minimum`.
WindowSize FirstMainWindowSize(const WindowSize& minimum, const WindowSize& listAtMinimum,
                               const ObjectListMeasures& list, const SettingsRect& workArea);

// The width of the list's last column (Details): what is left of `viewportWidth` right of
// the other columns (`left`, the sum of their widths), but never less than `least`: the
// widest of its texts and its header, as the last fit measured them. The list scrolls
// sideways when there is no room for that.
int32_t LastColumnWidth(int32_t viewportWidth, int32_t left, int32_t least);

// One part of a window whose content may not fit: the room its content needs and the
// room it has, across or down.
struct ContentFit {
  int32_t needed = 0, shown = 0;
};

// What a window lacks across or down for the parts that grow with it: the most that any
// one of them lacks (0 when all fit).
int32_t Shortfall(std::initializer_list<ContentFit> parts);

// A dialog opening at `current` whose parts lack `shortfall`: it opens that much larger,
// so that they show whole, but no larger than `workArea` (when that is not empty) and
// never smaller than `current`.
WindowSize GrownToShow(const WindowSize& current, const WindowSize& shortfall, const SettingsRect& workArea);

}  // namespace quarvel
