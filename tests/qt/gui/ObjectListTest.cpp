// The object list as the Qt view shows it: cell texts and alignment, header clicks with
// the sort arrow, the selection across a sort, fitting the columns. The rows' own rules
// are tested with the row store (tests/app).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include <QCoreApplication>
#include <QHeaderView>
#include <QTreeView>

#include "GuiTestSupport.h"
#include "kit/ListEntries.h"
#include "app/AppSettings.h"
#include "qt/MainDlg.h"
#include "qt/ObjectListModel.h"
#include "objfile/ObjectFile.h"
#include "qt/ScanEvents.h"
#include "app/ScanWorker.h"

using namespace quarvel;

namespace {

// Feeds hand-built rows to a real main dialog and checks what its model, its tree view and its
// header make of them. SetUp gives each test a fresh dialog over reset settings, so rows sit in
// the order in which they were added until a sort. Header actions are played by emitting the
// header's own signals, and the results are read back through the model or from the section sizes.
// The width tests also show the dialog, because the layout has to be real before pixels can be
// compared.
constexpr auto Entry = ListEntry;

class ObjectListTest : public testing::Test {
protected:
  void SetUp() override {
    // A failed ASSERT leaves SetUp at once and gtest then skips the test body, so no test runs
    // with a null dialog.
    ASSERT_TRUE(WaitForNoWorker());
    ResetAppSettings();
    // Built after the reset because the dialog takes its starting values, such as the folder path,
    // from the settings.
    dialog = std::make_unique<CMainDlg>(&prompts);
  }
  // Reads the display role. An invalid index also reads as "", so an empty cell alone does not
  // prove that the row exists.
  QString Cell(int row, int column) { return dialog->Model()->index(row, column).data().toString(); }

  // Declared before the dialog, which is given its address: members are destroyed in reverse
  // order, so the dialog goes first.
  ScriptedPrompts prompts;
  std::unique_ptr<CMainDlg> dialog;
};

TEST_F(ObjectListTest, CellsShowTheRowStoresTextsWithTheirAlignment) {
  dialog->AddObjectRow(Entry(Ok, Custom, 9, "/objects/sub/FILE.DAT", "NAME    ", 1234567, 0x1f, "x"));
  dialog->AddObjectRow(Entry(Error, -1, 11, "/objects/OTHER.DAT", "OTHER   ", 5, 0x2e, ""));
  ASSERT_EQ(dialog->Model()->Count(), 2);
  ObjectRows& rows = dialog->Controller().Rows();
  for (int row = 0; row < 2; ++row) {
    // Starts at 1 because column 0 shows a flag and is checked separately below.
    for (int column = 1; column < kObjectColumnCount; ++column) {
      const std::string_view text = rows.CellText(row, column);
      // A string_view need not end in a zero byte, so the length is passed along.
      EXPECT_EQ(Cell(row, column), QString::fromUtf8(text.data(), qsizetype(text.size())))
          << "row " << row << ", column " << column;
    }
  }
  EXPECT_EQ(Cell(0, 3), "NAME    ") << "trailing blanks stay";
  EXPECT_EQ(Cell(0, 0), "") << "the status column shows a flag, no text";
  // The tooltip carries the full path where the cell shows just the file name.
  EXPECT_EQ(dialog->Model()->index(0, 2).data(Qt::ToolTipRole).toString(), "/objects/sub/FILE.DAT");
  // Masks out the vertical bits, so that a cell which is also centred vertically still compares
  // equal.
  const auto alignment = [&](int column) {
    return dialog->Model()->index(0, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;
  };
  EXPECT_EQ(alignment(1), Qt::AlignHCenter);
  EXPECT_EQ(alignment(5), Qt::AlignRight);
  EXPECT_EQ(alignment(2), Qt::AlignLeft);
  EXPECT_EQ(dialog->Model()->headerData(6, Qt::Horizontal).toString(), "MD5 Hash");
}

TEST_F(ObjectListTest, NamesAreShownInTheGamesCodePage) {
  // The two bytes tell the encodings apart: read as UTF-8, C9 80 would be the single character
  // U+0240, and in Latin-1 80 would be a control character instead of the euro sign.
  dialog->AddObjectRow(Entry(Ok, Custom, 1, "/objects/CAFE.DAT", "CAF\xC9\x80   ", 1, 0, ""));
  ASSERT_EQ(dialog->Model()->Count(), 1);
  EXPECT_EQ(Cell(0, 3), QString::fromUtf8("CAF\u00C9\u20AC   "));
}

// Five rows whose order differs by size and by file.
const ObjectEntry kRows[] = {
    Entry(Ok, Custom, 1, "/q/one.DAT", "MID     ", 700, 0x01, ""),
    Entry(Ok, Custom, 1, "/q/two.DAT", "ALPHA   ", 3, 0x02, ""),
    Entry(Ok, Custom, 1, "/q/three.DAT", "ZED     ", 900000, 0x03, ""),
    Entry(Ok, Custom, 1, "/q/four.DAT", "beta    ", 50, 0x04, ""),
    Entry(Ok, Custom, 1, "/q/five.DAT", "Gamma   ", 12, 0x05, ""),
};

TEST_F(ObjectListTest, HeaderClicksSortTheViewAndMoveTheArrow) {
  for (const ObjectEntry& e : kRows) dialog->AddObjectRow(e);
  QHeaderView* header = dialog->ObjectList()->header();
  struct Click { int column; bool descending; int first; };
  // The last number is an index into kRows. Size ascending starts with 3 (two.DAT, index 1), the
  // second click on the same column turns it round to 900000 (three.DAT, index 2), and a new
  // column starts ascending again with five.DAT (index 4).
  const Click kClicks[] = {{5, false, 1}, {5, true, 2}, {2, false, 4}};
  for (const Click& c : kClicks) {
    emit header->sectionClicked(c.column);
    EXPECT_EQ(dialog->SortColumn(), c.column);
    EXPECT_EQ(dialog->SortDescending(), c.descending) << "column " << c.column;
    EXPECT_EQ(header->sortIndicatorSection(), c.column);
    EXPECT_EQ(header->sortIndicatorOrder(), c.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    EXPECT_STREQ(dialog->Model()->EntryAt(0)->path, kRows[c.first].path) << "column " << c.column;
    // The view shows the rows in the model's order.
    EXPECT_EQ(Cell(0, 2).toStdString(), std::filesystem::path(kRows[c.first].path).filename().string());
  }
}

TEST_F(ObjectListTest, SortKeepsTheSelectionOnItsRecord) {
  for (const ObjectEntry& e : kRows) dialog->AddObjectRow(e);
  ASSERT_TRUE(dialog->SelectObjectRow(2));
  // The pointer is kept, not a copy: the row number changes from 2 to 4 in the sort while the
  // record's address has to stay the same.
  const ObjectEntry* selected = dialog->GetSelectedObject();
  dialog->SortObjectList(5);
  EXPECT_EQ(dialog->GetSelectedObject(), selected);
  EXPECT_EQ(dialog->SelectedRow(), 4) << "the largest size sorts last";
  // A new row goes to the end whatever the order; the arrow stays.
  dialog->AddObjectRow(Entry(Ok, Custom, 1, "/c/NEW.DAT", "NEW     ", 1, 1, ""));
  // With size 1 it would come first in the ascending size order, so finding it at row 5 shows that
  // adding does not sort.
  EXPECT_STREQ(dialog->Model()->EntryAt(5)->path, "/c/NEW.DAT");
  EXPECT_EQ(dialog->ObjectList()->header()->sortIndicatorSection(), 5);
}

}  // namespace

namespace {

TEST_F(ObjectListTest, DividerDoubleClickFitsTheColumnAndTheLastFillsTheList) {
  for (const ObjectEntry& e : kRows) dialog->AddObjectRow(e);
  dialog->resize(900, 400);
  dialog->show();
  QHeaderView* header = dialog->ObjectList()->header();
  const QFontMetrics metrics(dialog->ObjectList()->font());
  for (int column : {2, 3, 6}) {
    // Squeezed first, so that a sufficient width afterwards can only come from the double click.
    header->resizeSection(column, 4);
    emit header->sectionHandleDoubleClicked(column);
    for (int row = 0; row < 5; ++row) {
      EXPECT_GE(header->sectionSize(column), metrics.horizontalAdvance(Cell(row, column)))
          << "column " << column << ", row " << row;
    }
    // The upper bound tells a fit to the text from a column that took the free room as well.
    EXPECT_LT(header->sectionSize(column), 400) << "column " << column;
  }
  header->resizeSection(7, 4);
  emit header->sectionHandleDoubleClicked(7);
  // The details of these rows are empty, so the room left decides the width. Position plus size is
  // the column's right edge.
  EXPECT_EQ(header->sectionPosition(7) + header->sectionSize(7), dialog->ObjectList()->viewport()->width());
}

}  // namespace

namespace {

TEST_F(ObjectListTest, LastColumnFillsTheListWheneverItIsResizedButNeverCutsItsWidestText) {
  for (const ObjectEntry& e : kRows) dialog->AddObjectRow(e);
  dialog->AddObjectRow(Entry(Error, Custom, 1, "/q/six.DAT", "SIX     ", 9, 0x06,
                             "File size too large (extra bytes ignored) / Invalid CRC / Invalid name!"));
  const QSize least = dialog->minimumSize();
  dialog->resize(least);
  dialog->show();
  dialog->AutoSizeColumns();
  QCoreApplication::processEvents();
  QHeaderView* header = dialog->ObjectList()->header();
  QWidget* viewport = dialog->ObjectList()->viewport();
  const QFontMetrics metrics(dialog->ObjectList()->font());
  // Row 5 is the one with the long details, as added rows go to the end. This is the bare text
  // width without cell margins, hence the strict comparisons below.
  const int widest = metrics.horizontalAdvance(Cell(5, DetailsColumn));
  // Measured anew at each call, since both numbers change with every resize.
  const auto end = [&] { return header->sectionPosition(DetailsColumn) + header->sectionSize(DetailsColumn); };
  EXPECT_GT(header->sectionSize(DetailsColumn), widest) << "whole after the fit; the list scrolls sideways";
  EXPECT_GT(end(), viewport->width());

  // Made larger, the last column takes all the room; made small again, it keeps its text.
  dialog->resize(least + QSize(900, 100));
  QCoreApplication::processEvents();
  EXPECT_EQ(end(), viewport->width());
  dialog->resize(least);
  QCoreApplication::processEvents();
  EXPECT_GT(header->sectionSize(DetailsColumn), widest);
  EXPECT_GT(end(), viewport->width());
  // Another column made narrower by hand: the last column takes the room.
  dialog->resize(least + QSize(900, 100));
  QCoreApplication::processEvents();
  // Frees 20 pixels. No events are processed before the check, so the last column has to grow
  // within this call.
  header->resizeSection(FileColumn, header->sectionSize(FileColumn) - 20);
  EXPECT_EQ(end(), viewport->width());
}

}  // namespace
