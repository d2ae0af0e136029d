// The object list: row texts, sorting by every column both ways, the sort arrow.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include <QHeaderView>
#include <QTreeView>

#include "GuiTestSupport.h"
#include "app/AppSettings.h"
#include "qt/MainDlg.h"
#include "qt/ObjectListModel.h"
#include "objfile/ObjectFile.h"
#include "qt/ScanEvents.h"
#include "app/ScanWorker.h"

using namespace quarvel;

namespace {

ObjectEntry Entry(int32_t status, int32_t source, uint32_t type, const char* path, const char* name,
                  uint32_t size, uint8_t md5First, const char* details) {
  ObjectEntry e;
  std::memset(&e, 0, sizeof e);
  e.status = status;
  e.source = source;
  e.type = type;
  std::strcpy(e.path, path);
  std::memcpy(e.name, name, 8);
  e.decodedSize = size;
  e.md5[0] = md5First;
  e.md5[15] = uint8_t(0xA0 + md5First % 16);
  std::strcpy(e.details, details);
  return e;
}

class ObjectListTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(WaitForNoWorker());
    ResetAppSettings();
    dialog = std::make_unique<CMainDlg>(&prompts);
  }
  QString Cell(int row, int column) { return dialog->Model()->index(row, column).data().toString(); }

  ScriptedPrompts prompts;
  std::unique_ptr<CMainDlg> dialog;
};

struct TextCase {
  int32_t source;
  uint32_t type;
  const char* details;
  const char* sourceText;
  const char* typeText;
};
constexpr TextCase kTexts[] = {
    {0, 0, "", "RCT2", "Ride/Shop"},
    {1, 5, "x", "WW", "Paths"},
    {2, 10, "", "TT", "Scenario Text"},
    {3, 9, "", "custom", "Water"},
    {-1, 11, "", "??", "(unknown type)"},
    {7, 15, "", "??", "(unknown type)"},
};

TEST_F(ObjectListTest, RowTextsFollowTheRecord) {
  for (const TextCase& c : kTexts) {
    dialog->AddObjectRow(Entry(Ok, c.source, c.type, "/objects/sub/FILE.DAT", "NAME    ", 1234567, 0x1f, c.details));
  }
  ASSERT_EQ(dialog->Model()->Count(), int(std::size(kTexts)));
  for (int row = 0; row < int(std::size(kTexts)); ++row) {
    const TextCase& c = kTexts[row];
    EXPECT_EQ(Cell(row, 1), c.sourceText) << "source " << c.source;
    EXPECT_EQ(Cell(row, 4), c.typeText) << "type " << c.type;
    EXPECT_EQ(Cell(row, 7), c.details) << "details of row " << row;
  }
  EXPECT_EQ(Cell(0, 2), "FILE.DAT");
  EXPECT_EQ(Cell(0, 3), "NAME    ") << "trailing blanks stay";
  EXPECT_EQ(Cell(0, 5), "1,234,567");
  EXPECT_EQ(Cell(0, 6), "1f000000 00000000 00000000 000000af ");
  const auto alignment = [&](int column) {
    return dialog->Model()->index(0, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;
  };
  EXPECT_EQ(alignment(1), Qt::AlignHCenter);
  EXPECT_EQ(alignment(5), Qt::AlignRight);
  EXPECT_EQ(alignment(2), Qt::AlignLeft);
  EXPECT_EQ(dialog->Model()->headerData(6, Qt::Horizontal).toString(), "MD5 Hash");
}

TEST_F(ObjectListTest, NamesAreShownInTheGamesCodePage) {
  dialog->AddObjectRow(Entry(Ok, Custom, 1, "/objects/CAFE.DAT", "CAF\xC9\x80   ", 1, 0, ""));
  ASSERT_EQ(dialog->Model()->Count(), 1);
  EXPECT_EQ(Cell(0, 3), QString::fromUtf8("CAF\u00C9\u20AC   "));
}

// Five rows whose order differs in every column. Texts compare with A-Z taken as a-z and
// nothing else folded; sizes and digests as unsigned values.
const ObjectEntry kRows[] = {
    Entry(Warning, Custom, 2, "/b/x.DAT", "ABCD    ", 1000, 0x10, "Zeta"),
    Entry(Error, Unknown, 11, "/a/z.DAT", "abc     ", 5, 0xff, ""),
    Entry(Ok, Game, 0, "/B/y.DAT", "B       ", 4294967295u, 0x7f, "_x"),
    Entry(Warning + 1, ExpansionWW, 9, "/a/Y.DAT", "_A      ", 70000, 0x80, "alpha"),
    Entry(Ok - 2, ExpansionTT, 5, "/a/y.DA", "Ab      ", 0, 0x00, "Zeta / more"),
};

struct SortCase {
  int column;
  int ascending[5];   // indexes into kRows
  int descending[5];
};
constexpr SortCase kSorts[] = {
    // status; equal rows keep their order in either direction
    {0, {1, 4, 0, 2, 3}, {2, 3, 0, 1, 4}},
    // source: ?? before RCT2, WW, TT, custom
    {1, {1, 2, 3, 4, 0}, {0, 4, 3, 2, 1}},
    // full path, folders first: "/a/y.da" is a prefix of "/a/Y.DAT"
    {2, {4, 3, 1, 0, 2}, {2, 0, 1, 3, 4}},
    // name: '_' (0x5F) is below 'a'; "ab " before "abc " before "ABCD"
    {3, {3, 4, 1, 0, 2}, {2, 0, 1, 4, 3}},
    // type
    {4, {2, 0, 4, 3, 1}, {1, 3, 4, 0, 2}},
    // size, unsigned
    {5, {4, 1, 0, 3, 2}, {2, 3, 0, 1, 4}},
    // digest bytes, unsigned
    {6, {4, 0, 2, 3, 1}, {1, 3, 2, 0, 4}},
    // details: empty first, then "_x", "alpha", "Zeta", "Zeta / more"
    {7, {1, 2, 3, 0, 4}, {4, 0, 3, 2, 1}},
};

TEST_F(ObjectListTest, SortingEachColumnBothWaysGivesTheListOrder) {
  for (const ObjectEntry& e : kRows) dialog->AddObjectRow(e);
  QHeaderView* header = dialog->ObjectList()->header();
  for (const SortCase& c : kSorts) {
    for (bool descending : {false, true}) {
      // The first click on a header sorts ascending, the second descending.
      emit header->sectionClicked(c.column);
      EXPECT_EQ(dialog->SortColumn(), c.column);
      EXPECT_EQ(dialog->SortDescending(), descending) << "column " << c.column;
      EXPECT_EQ(header->sortIndicatorSection(), c.column);
      EXPECT_EQ(header->sortIndicatorOrder(), descending ? Qt::DescendingOrder : Qt::AscendingOrder);
      for (int i = 0; i < 5; ++i) {
        const int want = descending ? c.descending[i] : c.ascending[i];
        EXPECT_STREQ(dialog->Model()->EntryAt(i)->path, kRows[want].path)
            << "column " << c.column << (descending ? " descending" : " ascending") << ", row " << i;
      }
    }
  }
}

TEST_F(ObjectListTest, NamesDifferingOnlyInCaseCompareEqual) {
  const ObjectEntry a = Entry(Ok, Custom, 1, "/a/A.DAT", "ABC     ", 1, 1, "Note");
  const ObjectEntry b = Entry(Ok, Custom, 1, "/a/a.dat", "abc     ", 1, 1, "NOTE");
  for (int column : {2, 3, 7}) {
    EXPECT_EQ(ObjectRows::CompareObjectRows(&a, &b, column, false), 0) << "column " << column;
  }
  EXPECT_EQ(ObjectRows::CompareObjectRows(&a, nullptr, 3, false), 0);
  EXPECT_EQ(ObjectRows::CompareObjectRows(&a, &b, 8, false), 0);
}

TEST_F(ObjectListTest, SortKeepsTheSelectionOnItsRecord) {
  for (const ObjectEntry& e : kRows) dialog->AddObjectRow(e);
  ASSERT_TRUE(dialog->SelectObjectRow(2));
  const ObjectEntry* selected = dialog->GetSelectedObject();
  dialog->SortObjectList(5);
  EXPECT_EQ(dialog->GetSelectedObject(), selected);
  EXPECT_EQ(dialog->SelectedRow(), 4) << "the largest size sorts last";
  // A new row goes to the end whatever the order; the arrow stays.
  dialog->AddObjectRow(Entry(Ok, Custom, 1, "/c/NEW.DAT", "NEW     ", 1, 1, ""));
  EXPECT_STREQ(dialog->Model()->EntryAt(5)->path, "/c/NEW.DAT");
  EXPECT_EQ(dialog->ObjectList()->header()->sortIndicatorSection(), 5);
}

TEST_F(ObjectListTest, RemoveAndClearFreeOnlyTheirRows) {
  for (const ObjectEntry& e : kRows) dialog->AddObjectRow(e);
  ObjectEntry* second = dialog->Model()->EntryAt(1);
  dialog->RemoveObjectRow(second);
  EXPECT_EQ(dialog->Model()->Count(), 4);
  EXPECT_EQ(dialog->FindObjectRow(second), -1);
  // A record no row owns changes nothing.
  ObjectEntry stranger = kRows[0];
  dialog->RemoveObjectRow(&stranger);
  EXPECT_EQ(dialog->Model()->Count(), 4);
  dialog->ClearObjectRows();
  EXPECT_EQ(dialog->Model()->Count(), 0);
  dialog->ClearObjectRows();
  EXPECT_EQ(dialog->Model()->Count(), 0);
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
    header->resizeSection(column, 4);
    emit header->sectionHandleDoubleClicked(column);
    for (int row = 0; row < 5; ++row) {
      EXPECT_GE(header->sectionSize(column), metrics.horizontalAdvance(Cell(row, column)))
          << "column " << column << ", row " << row;
    }
    EXPECT_LT(header->sectionSize(column), 400) << "column " << column;
  }
  header->resizeSection(7, 4);
  emit header->sectionHandleDoubleClicked(7);
  EXPECT_EQ(header->sectionPosition(7) + header->sectionSize(7), dialog->ObjectList()->viewport()->width());
}

}  // namespace
