#include "app/WindowSizing.h"

#include <algorithm>

namespace quarvel {

namespace {

// A row as collectors see many of them, with two of the usual problem texts.
constexpr std::string_view kTypicalRow[kObjectColumnCount] = {
    "",
    "custom",
    "SCGTREES.DAT",
    "SCGTREES",
    "Scenery Group",
    "123,456",
    "8f14e45f ceea167a 5a36dedd 4bea2543 ",
    "File size too large (extra bytes ignored) / Invalid CRC",
};

int32_t Within(int32_t wanted, int32_t least, int32_t most) {
  if (most > 0) wanted = std::min(wanted, most);
  return std::max(wanted, least);
}

}  // namespace

WindowSize SizeOf(const SettingsRect& rect) {
  if (rect.IsEmpty()) return {};
  return {rect.right - rect.left, rect.bottom - rect.top};
}

std::string_view TypicalRowText(int column) {
  if (column < 0 || column >= kObjectColumnCount) return {};
  return kTypicalRow[column];
}

int32_t TypicalColumnWidth(const ObjectListMeasures::Column& column) { return std::max(column.cell, column.header); }

WindowSize FirstMainWindowSize(const WindowSize& minimum, const WindowSize& listAtMinimum,
                               const ObjectListMeasures& list, const SettingsRect& workArea) {
  int32_t columns = 0;
  for (const ObjectListMeasures::Column& column : list.columns) columns += TypicalColumnWidth(column);
  const int32_t listWidth = 2 * list.frame + columns + list.scrollBar;
  const int32_t listHeight = 2 * list.frame + list.headerHeight + kFirstRunRows * list.rowHeight;
  const WindowSize area = SizeOf(workArea);
  return {Within(minimum.width + listWidth - listAtMinimum.width, minimum.width, area.width),
          Within(minimum.height + listHeight - listAtMinimum.height, minimum.height, area.height)};
}

int32_t LastColumnWidth(int32_t viewportWidth, int32_t left, int32_t least) {
  return std::max(least, viewportWidth - left);
}

int32_t Shortfall(std::initializer_list<ContentFit> parts) {
  int32_t most = 0;
  for (const ContentFit& part : parts) most = std::max(most, part.needed - part.shown);
  return most;
}

WindowSize GrownToShow(const WindowSize& current, const WindowSize& shortfall, const SettingsRect& workArea) {
  const WindowSize area = SizeOf(workArea);
  return {Within(current.width + std::max(0, shortfall.width), current.width, area.width),
          Within(current.height + std::max(0, shortfall.height), current.height, area.height)};
}

}  // namespace quarvel
