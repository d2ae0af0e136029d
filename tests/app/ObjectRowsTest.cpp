// The object list's rows without a window: texts, sorting by every column both ways, the
// sort state and arrows, ownership, and which row a dropped file replaces.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/ObjectRows.h"
#include "kit/ListEntries.h"
#include "objfile/ObjectFile.h"

using namespace quarvel;

namespace {

constexpr auto Entry = ListEntry;

// Records what a view of the rows hears.
struct RecordingObserver final : ObjectRows::Observer {
  void RowsPending() override { events.push_back("pending"); }
  void BeginInsertRows(int first, int last) override {
    events.push_back("insert " + std::to_string(first) + "-" + std::to_string(last));
  }
  void EndInsertRows() override { events.push_back("inserted"); }
  void BeginRemoveRow(int row) override { events.push_back("remove " + std::to_string(row)); }
  void EndRemoveRow() override { events.push_back("removed"); }
  void BeginResetRows() override { events.push_back("reset"); }
  void EndResetRows() override { events.push_back("was reset"); }
  void BeginReorderRows() override { events.push_back("reorder"); }
  void EndReorderRows(const std::vector<int>& newRowOf) override {
    std::string text = "reordered";
    for (int row : newRowOf) text += " " + std::to_string(row);
    events.push_back(text);
  }
  std::vector<std::string> events;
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
    {-1, 11, "", "??", "(unknown type)"},  // a DAT file knows types 0 to 10 only
    {7, 15, "", "OpenRCT2", "(unknown type)"},
    {8, 21, "", "??", "(unknown type)"},
};

TEST(ObjectRows, RowTextsFollowTheRecord) {
  ObjectRows rows;
  for (const TextCase& c : kTexts) {
    rows.Append(Entry(Ok, c.source, c.type, "/objects/sub/FILE.DAT", "NAME    ", 1234567, 0x1f, c.details));
  }
  ASSERT_EQ(rows.Count(), int(std::size(kTexts)));
  for (int row = 0; row < int(std::size(kTexts)); ++row) {
    const TextCase& c = kTexts[row];
    EXPECT_EQ(rows.CellText(row, SourceColumn), c.sourceText) << "source " << c.source;
    EXPECT_EQ(rows.CellText(row, TypeColumn), c.typeText) << "type " << c.type;
    EXPECT_EQ(rows.CellText(row, DetailsColumn), c.details) << "details of row " << row;
    EXPECT_EQ(rows.CellText(row, StatusColumn), "") << "the status column shows a flag, no text";
  }
  EXPECT_EQ(rows.CellText(0, FileColumn), "FILE.DAT");
  EXPECT_EQ(rows.CellText(0, NameColumn), "NAME    ") << "trailing blanks stay";
  EXPECT_EQ(rows.CellText(0, SizeColumn), "1,234,567");
  EXPECT_EQ(rows.CellText(0, Md5Column), "1f000000 00000000 00000000 000000af ");
  EXPECT_EQ(rows.PathText(0), "/objects/sub/FILE.DAT");

  EXPECT_EQ(kObjectColumns[SourceColumn].alignment, ColumnAlignment::Centre);
  EXPECT_EQ(kObjectColumns[SizeColumn].alignment, ColumnAlignment::Right);
  EXPECT_EQ(kObjectColumns[FileColumn].alignment, ColumnAlignment::Left);
  EXPECT_STREQ(kObjectColumns[Md5Column].header, "MD5 Hash");
  const int widths[kObjectColumnCount] = {32, 24, 80, 64, 80, 48, 256, -1};
  for (int column = 0; column < kObjectColumnCount; ++column)
    EXPECT_EQ(kObjectColumns[column].initialWidth, widths[column]) << column;
}

TEST(ObjectRows, NamesAreShownInTheGamesCodePage) {
  ObjectRows rows;
  rows.Append(Entry(Ok, Custom, 1, "/objects/CAFE.DAT", "CAF\xC9\x80   ", 1, 0, ""));
  ASSERT_EQ(rows.Count(), 1);
#ifndef _WIN32
  EXPECT_EQ(rows.CellText(0, NameColumn), "CAF\xC3\x89\xE2\x82\xAC   ");
#endif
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

TEST(ObjectRows, SortingEachColumnBothWaysGivesTheListOrderAndMovesTheArrow) {
  ObjectRows rows;
  EXPECT_EQ(rows.SortColumn(), -1);
  EXPECT_TRUE(rows.SortDescending());
  for (const ObjectEntry& e : kRows) rows.Append(e);
  for (const SortCase& c : kSorts) {
    for (bool descending : {false, true}) {
      // The first click on a header sorts ascending, the second descending.
      rows.SortByColumn(c.column);
      EXPECT_EQ(rows.SortColumn(), c.column);
      EXPECT_EQ(rows.SortDescending(), descending) << "column " << c.column;
      for (int column = 0; column < kObjectColumnCount; ++column) {
        const SortArrow expected =
            column != c.column ? SortArrow::None : (descending ? SortArrow::Down : SortArrow::Up);
        EXPECT_EQ(rows.ArrowOf(column), expected) << "arrow of " << column << " after sorting " << c.column;
      }
      for (int i = 0; i < 5; ++i) {
        const int want = descending ? c.descending[i] : c.ascending[i];
        EXPECT_STREQ(rows.EntryAt(i)->path, kRows[want].path)
            << "column " << c.column << (descending ? " descending" : " ascending") << ", row " << i;
      }
    }
  }
  // A new row goes to the end whatever the order; the arrow stays.
  rows.Append(Entry(Ok, Custom, 1, "/c/NEW.DAT", "NEW     ", 1, 1, ""));
  EXPECT_STREQ(rows.EntryAt(5)->path, "/c/NEW.DAT");
  EXPECT_EQ(rows.ArrowOf(7), SortArrow::Down);
}

TEST(ObjectRows, NamesDifferingOnlyInCaseCompareEqual) {
  const ObjectEntry a = Entry(Ok, Custom, 1, "/a/A.DAT", "ABC     ", 1, 1, "Note");
  const ObjectEntry b = Entry(Ok, Custom, 1, "/a/a.dat", "abc     ", 1, 1, "NOTE");
  for (int column : {2, 3, 7}) {
    EXPECT_EQ(ObjectRows::CompareObjectRows(&a, &b, column, false), 0) << "column " << column;
  }
  EXPECT_EQ(ObjectRows::CompareObjectRows(&a, nullptr, 3, false), 0);
  EXPECT_EQ(ObjectRows::CompareObjectRows(&a, &b, 8, false), 0);
}

TEST(ObjectRows, RowsOwnTheirRecordsAndTellTheirViewEveryChange) {
  ObjectRows rows;
  RecordingObserver seen;
  rows.SetObserver(&seen);
  ObjectEntry first = kRows[0];
  rows.Append(first);
  rows.Append(kRows[1]);
  EXPECT_EQ(seen.events, std::vector<std::string>{"pending"}) << "rows wait in one batch";
  EXPECT_EQ(rows.CommittedCount(), 0);
  first.path[1] = 'q';  // the caller's record is its own
  EXPECT_EQ(rows.Count(), 2);
  EXPECT_STREQ(rows.EntryAt(0)->path, kRows[0].path);
  rows.Append(kRows[2]);
  rows.SortRows(SizeColumn, false);

  ObjectEntry* second = rows.EntryAt(1);
  EXPECT_TRUE(rows.Remove(second));
  EXPECT_EQ(rows.Find(second), -1);
  // A record no row owns changes nothing.
  ObjectEntry stranger = kRows[0];
  EXPECT_FALSE(rows.Remove(&stranger));
  EXPECT_EQ(rows.Count(), 2);
  rows.Clear();
  rows.Clear();
  EXPECT_EQ(rows.Count(), 0);
  EXPECT_EQ(seen.events, (std::vector<std::string>{"pending", "insert 0-1", "inserted", "pending", "insert 2-2",
                                                   "inserted", "reorder", "reordered 1 0 2", "remove 1", "removed",
                                                   "reset", "was reset"}));
  rows.SetObserver(nullptr);
}

TEST(ObjectRows, ADroppedFileReplacesTheLastRowOfTheSameFile) {
  ObjectRows rows;
  for (const char* path : {"/a/SC1.DAT", "/a/AB.DAT", "/a/SC1.DAT", "/b/SC1.DAT"}) {
    rows.Append(Entry(Ok, Custom, 1, path, "NAME    ", 1, 1, ""));
  }
  struct Case { const char* path; int row; };
  const Case kCases[] = {
      {"/a/SC1.DAT", 2},  // from the last row to the first
      {"/a/AB.DAT", 1},
      {"/b/SC1.DAT", 3},
      {"/a/SC_1.DAT", -1},
      {"/a/AB.DAT.bak", -1},
#ifdef _WIN32
      {"/A/sc1.dat", 2},  // the file system ignores case
#else
      {"/a/sc1.dat", -1},
#endif
  };
  for (const Case& c : kCases) EXPECT_EQ(rows.RowReplacedBy(c.path), c.row) << c.path;
}

}  // namespace

namespace {

ObjectEntry OpenRct2Entry(const char* path, int32_t format, const char* datName, const char* identifier,
                          uint32_t type = 0) {
  ObjectEntry e = ListEntry(Ok, Custom, type, path, "        ", 100, 1, "");
  std::memset(e.name, 0, sizeof e.name);
  if (*datName != '\0') std::snprintf(e.name, sizeof e.name, "%-8s", datName);
  std::snprintf(e.identifier, sizeof e.identifier, "%s", identifier);
  e.format = format;
  return e;
}

std::string DetailsOf(ObjectRows& rows, const char* path) {
  for (int row = 0; row < rows.Count(); ++row)
    if (std::string(rows.EntryAt(row)->path) == path) return std::string(rows.CellText(row, DetailsColumn));
  return "(no row)";
}

TEST(ObjectRows, OpenRct2ObjectsShowTheirIdentifierAndTypeName) {
  ObjectRows rows;
  rows.Append(OpenRct2Entry("/top/b.parkobj", ParkObjFormat, "", "x.ride.b", 0));
  rows.Append(OpenRct2Entry("/top/a.json", JsonFormat, "ALPINEC", "x.station.a", 13));
  rows.Append(ListEntry(Ok, Custom, 13, "/top/C.DAT", "M       ", 1, 2, ""));
  ASSERT_EQ(rows.Count(), 3);
  EXPECT_EQ(rows.CellText(0, NameColumn), "x.ride.b");
  EXPECT_EQ(rows.CellText(1, NameColumn), "x.station.a") << "the identifier, not the DAT name";
  EXPECT_EQ(rows.CellText(0, TypeColumn), "Ride/Shop");
  const std::string station = *ObjectTypeText(13) != '\0' ? ObjectTypeText(13) : "(unknown type)";
  EXPECT_EQ(rows.CellText(1, TypeColumn), station) << "OpenRCT2's own types have names";
  EXPECT_EQ(rows.CellText(2, TypeColumn), "(unknown type)") << "a DAT file knows types 0 to 10 only";
  // Sorting by Name orders what the cells show.
  rows.SortRows(NameColumn, false);
  EXPECT_EQ(rows.CellText(0, NameColumn), "M       ");
  EXPECT_EQ(rows.CellText(1, NameColumn), "x.ride.b");
  EXPECT_EQ(rows.CellText(2, NameColumn), "x.station.a");
}

// The warnings stay true as rows go and come; an OpenRCT2 object that clashes by its
// identifier with one row and by its DAT name with another keeps both.
TEST(ObjectRows, OpenRct2ConflictsStayTrueAsRowsGoAndCome) {
  ObjectRows rows;
  rows.Append(ListEntry(Ok, Custom, 0, "/top/RIDE.DAT", "RIDE    ", 1, 1, ""));
  rows.Append(OpenRct2Entry("/top/ride.json", JsonFormat, "RIDE", "x.ride"));
  rows.Append(OpenRct2Entry("/top/other.parkobj", ParkObjFormat, "", "x.ride"));
  rows.Append(ListEntry(Ok, Custom, 0, "/top/ALONE.DAT", "ALONE   ", 1, 2, ""));
  rows.CheckNameClashes();
  const std::string keeps = "Same object name as ride.json: OpenRCT2 keeps ride.json";
  const std::string byName = "Same object name as RIDE.DAT: OpenRCT2 keeps this one";
  const std::string byId = "Same identifier as other.parkobj: which one OpenRCT2 keeps is not predictable";
  EXPECT_EQ(DetailsOf(rows, "/top/RIDE.DAT"), keeps);
  EXPECT_EQ(DetailsOf(rows, "/top/ride.json"), byId + " / " + byName);
  EXPECT_EQ(DetailsOf(rows, "/top/other.parkobj"),
            "Same identifier as ride.json: which one OpenRCT2 keeps is not predictable");
  EXPECT_EQ(DetailsOf(rows, "/top/ALONE.DAT"), "");
  EXPECT_EQ(rows.EntryAt(0)->status, Warning);

  // The DAT file goes: the object keeps its clash by identifier.
  rows.Remove(rows.EntryAt(0));
  EXPECT_EQ(DetailsOf(rows, "/top/ride.json"), byId);
  EXPECT_EQ(DetailsOf(rows, "/top/other.parkobj"),
            "Same identifier as ride.json: which one OpenRCT2 keeps is not predictable");
  // The other object goes: nothing clashes.
  rows.Remove(rows.EntryAt(rows.Find(rows.EntryAt(1))));
  EXPECT_EQ(DetailsOf(rows, "/top/ride.json"), "");
  EXPECT_EQ(rows.EntryAt(0)->status, Ok);
  // The DAT file comes back (dropped): the object beats it again.
  rows.Append(ListEntry(Ok, Custom, 0, "/top/RIDE.DAT", "RIDE    ", 1, 1, ""));
  rows.CommitPending();
  EXPECT_EQ(DetailsOf(rows, "/top/RIDE.DAT"), keeps);
  EXPECT_EQ(DetailsOf(rows, "/top/ride.json"), byName);
}

// Below a folder scanned with its subfolders, a file name that two folders have is shown
// with its path; the cells follow removals and additions.
TEST(ObjectRows, AmbiguousFileNamesShowTheirPathBelowTheScannedTree) {
  ObjectRows rows;
  rows.SetScannedTree("/top/");
  rows.Append(ListEntry(Ok, Custom, 0, "/top/X.DAT", "ONE     ", 1, 1, ""));
  rows.Append(ListEntry(Ok, Custom, 0, "/top/sub/x.dat", "TWO     ", 1, 2, ""));
  rows.Append(ListEntry(Ok, Custom, 0, "/top/sub/Y.DAT", "THREE   ", 1, 3, ""));
  rows.CommitPending();
  EXPECT_EQ(rows.CellText(1, FileColumn), "x.dat") << "the name alone while the scan runs";
  rows.CheckNameClashes();
  EXPECT_EQ(rows.CellText(0, FileColumn), "X.DAT");
  EXPECT_EQ(rows.CellText(1, FileColumn), "sub/x.dat");
  EXPECT_EQ(rows.CellText(2, FileColumn), "Y.DAT");
  rows.Remove(rows.EntryAt(0));
  EXPECT_EQ(rows.CellText(0, FileColumn), "x.dat") << "no longer ambiguous";
  rows.Append(ListEntry(Ok, Custom, 0, "/top/deep/er/X.DAT", "ONE     ", 1, 1, ""));
  rows.CommitPending();
  EXPECT_EQ(rows.CellText(0, FileColumn), "sub/x.dat");
  EXPECT_EQ(rows.CellText(2, FileColumn), "deep/er/X.DAT");

  // A scan without subfolders names files alone.
  ObjectRows plain;
  plain.Append(ListEntry(Ok, Custom, 0, "/top/X.DAT", "ONE     ", 1, 1, ""));
  plain.Append(ListEntry(Ok, Custom, 0, "/top/sub/X.DAT", "TWO     ", 1, 2, ""));
  plain.CheckNameClashes();
  EXPECT_EQ(plain.CellText(1, FileColumn), "X.DAT");
}

}  // namespace
