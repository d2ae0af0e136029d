// How large windows open: the main window's first size, the last column's width and the
// dialogs that grow to show their contents.
#include <gtest/gtest.h>

#include <ostream>

#include "AppTestSupport.h"
#include "app/ObjectRows.h"
#include "app/WindowSizing.h"
#include "objfile/ObjectFile.h"

using namespace quarvel;

namespace quarvel {
std::ostream& operator<<(std::ostream& out, const WindowSize& size) {
  return out << size.width << " x " << size.height;
}
}  // namespace quarvel

namespace {

// A list whose typical row needs 1,010 pixels of columns, with rows of 25 pixels.
ObjectListMeasures Measures() {
  ObjectListMeasures list;
  const int32_t cells[kObjectColumnCount] = {30, 50, 100, 80, 100, 60, 280, 250};
  for (int column = 0; column < kObjectColumnCount; ++column) list.columns[size_t(column)] = {cells[column], 40};
  list.columns[DetailsColumn].header = 300;  // a header wider than its cell counts instead
  list.rowHeight = 25;
  list.headerHeight = 22;
  list.frame = 1;
  list.scrollBar = 15;
  return list;
}

TEST(FirstMainWindowSize, GrowsTheTemplateByWhatTheListLacksWithinTheWorkArea) {
  const WindowSize minimum{613, 270}, listAtMinimum{590, 180};
  // Columns 1,010, borders 2, scroll bar 15; header 22, twenty rows 500, borders 2.
  const WindowSize wanted{613 + 1027 - 590, 270 + 524 - 180};
  const struct {
    SettingsRect workArea;
    WindowSize size;
  } cases[] = {
      {Rect(0, 0, 1920, 1040), wanted},
      {SettingsRect{}, wanted},                                 // no work area known: not cut
      {Rect(0, 0, 1024, 700), {1024, 614}},                     // cut across only
      {Rect(100, 50, 900, 550), {800, 500}},                    // cut both ways
      {Rect(0, 0, 400, 200), minimum},                          // never below the template
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FirstMainWindowSize(minimum, listAtMinimum, Measures(), c.workArea), c.size)
        << c.workArea.right << " x " << c.workArea.bottom;
  }
  // A list that has room enough already keeps the template's size.
  EXPECT_EQ(FirstMainWindowSize(minimum, {2000, 900}, Measures(), Rect(0, 0, 1920, 1040)), minimum);
  EXPECT_EQ(TypicalColumnWidth({30, 40}), 40);
  EXPECT_EQ(TypicalColumnWidth({300, 40}), 300);
}

TEST(TypicalRow, IsARowTheListCouldShow) {
  EXPECT_EQ(TypicalRowText(StatusColumn), "");
  EXPECT_EQ(TypicalRowText(SourceColumn), ObjectRows::SourceText(Custom));
  EXPECT_EQ(TypicalRowText(FileColumn), std::string(TypicalRowText(NameColumn)) + ".DAT");
  EXPECT_EQ(TypicalRowText(NameColumn).size(), size_t(kObjectNameLength));
  EXPECT_EQ(TypicalRowText(TypeColumn), ObjectRows::TypeText(7));
  EXPECT_EQ(TypicalRowText(SizeColumn), ObjectRows::SizeText(123456));
  EXPECT_EQ(TypicalRowText(Md5Column).size(), 36u) << "four groups of eight digits, each with its blank";
  EXPECT_FALSE(TypicalRowText(DetailsColumn).empty());
  EXPECT_EQ(TypicalRowText(-1), "");
  EXPECT_EQ(TypicalRowText(kObjectColumnCount), "");
}

TEST(LastColumnWidth, FillsTheRestButNeverCutsItsWidestText) {
  EXPECT_EQ(LastColumnWidth(1000, 600, 100), 400) << "fills what is left";
  EXPECT_EQ(LastColumnWidth(1000, 600, 450), 450) << "its text stays whole: the list scrolls";
  EXPECT_EQ(LastColumnWidth(500, 600, 80), 80) << "other columns wider than the list";
}

TEST(GrownToShow, OpensLargerByWhatTheContentsLackWithinTheWorkArea) {
  EXPECT_EQ(Shortfall({}), 0);
  EXPECT_EQ(Shortfall({{100, 120}, {90, 90}}), 0) << "everything fits";
  EXPECT_EQ(Shortfall({{150, 120}, {300, 210}, {10, 5}}), 90) << "the most any part lacks";

  const WindowSize current{384, 219};
  EXPECT_EQ(GrownToShow(current, {0, 0}, Rect(0, 0, 1920, 1040)), current);
  EXPECT_EQ(GrownToShow(current, {40, 100}, Rect(0, 0, 1920, 1040)), (WindowSize{424, 319}));
  EXPECT_EQ(GrownToShow(current, {-40, -10}, Rect(0, 0, 1920, 1040)), current) << "never smaller";
  EXPECT_EQ(GrownToShow(current, {4000, 4000}, Rect(0, 0, 1920, 1040)), (WindowSize{1920, 1040}));
  EXPECT_EQ(GrownToShow(current, {4000, 0}, SettingsRect{}), (WindowSize{4384, 219}));
  EXPECT_EQ(GrownToShow(current, {50, 50}, Rect(0, 0, 300, 200)), current) << "a small screen keeps what it had";
  EXPECT_EQ(SizeOf(Rect(10, 20, 110, 70)), (WindowSize{100, 50}));
  EXPECT_EQ(SizeOf(Rect(10, 20, 5, 70)), WindowSize{});
}

}  // namespace
