#pragma once
// The object list's rows: one per listed object file, each owning its copy of the
// ObjectEntry it was built from, with the row's texts (UTF-8) made once when it is added;
// the sort order and state; which row a dropped file replaces. A front end shows the
// rows through a thin adapter that follows the changes through Observer.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "objfile/Verify.h"

namespace quarvel {

enum ObjectColumn : int {
  StatusColumn = 0, SourceColumn, FileColumn, NameColumn, TypeColumn, SizeColumn, Md5Column, DetailsColumn,
};
constexpr int kObjectColumnCount = 8;

enum class ColumnAlignment { Left, Centre, Right };

// How a column is set up: its header text, the alignment of its cells and header, and
// its width in pixels before the first fit (-1: none given; the last column fills the
// list).
struct ObjectColumnInfo {
  const char* header;
  ColumnAlignment alignment;
  int initialWidth;
};
extern const ObjectColumnInfo kObjectColumns[kObjectColumnCount];

// The arrow a column header shows.
enum class SortArrow { None, Up, Down };

// Something that owns rows of entries and can take one away: the object list, or a
// stand-in in tests. The commands that delete or archive a file end with it.
class ObjectRowOwner {
public:
  virtual ~ObjectRowOwner() = default;
  // Deletes the row that carries `entry` and frees the entry; nothing when no row does.
  virtual void RemoveObjectRow(const ObjectEntry* entry) = 0;
};

class ObjectRows final : public ObjectRowOwner {
public:
  // What a view of the rows hears. Begin/End come in pairs around each change of the
  // committed rows.
  class Observer {
  public:
    virtual ~Observer() = default;
    // Rows are waiting in Append's batch: call CommitPending soon (at the next turn of
    // the event loop, say).
    virtual void RowsPending() = 0;
    virtual void BeginInsertRows(int first, int last) = 0;
    virtual void EndInsertRows() = 0;
    virtual void BeginRemoveRow(int row) = 0;
    virtual void EndRemoveRow() = 0;
    virtual void BeginResetRows() = 0;
    virtual void EndResetRows() = 0;
    virtual void BeginReorderRows() = 0;
    // `newRowOf[old]` is the row that was row `old` before.
    virtual void EndReorderRows(const std::vector<int>& newRowOf) = 0;
    // The status and details of committed rows `first` to `last` changed (a name clash
    // was found or has gone).
    virtual void RowsChanged(int /*first*/, int /*last*/) {}
  };

  struct Row {
    std::unique_ptr<ObjectEntry> entry;
    std::string file, name, size, md5, details;
    // The check's own result, from before any name clash warning was added.
    int32_t checkedStatus = 0;
    size_t checkedDetailsLength = 0;
    bool clashWarned = false;
  };

  ObjectRows() = default;
  ObjectRows(const ObjectRows&) = delete;
  ObjectRows& operator=(const ObjectRows&) = delete;

  void SetObserver(Observer* observer) { observer_ = observer; }

  // Appends a row for a copy of `entry` (the caller keeps its record). Rows are appended
  // in batches: the row becomes visible when the pending rows are committed, at the
  // observer's next CommitPending or, at the latest, at the start of any other row
  // operation below. A copy that cannot be allocated is silently dropped.
  void Append(const ObjectEntry& entry);
  void CommitPending();

  // Every operation below commits pending rows first.
  int Count();
  // The row whose record is `entry` (compared by address), or -1.
  int Find(const ObjectEntry* entry);
  // The record of a row, or null outside the rows.
  ObjectEntry* EntryAt(int row);
  // Removes the row that owns `entry` and frees the record. False (and `entry` untouched)
  // when no row owns it.
  bool Remove(const ObjectEntry* entry);
  void RemoveObjectRow(const ObjectEntry* entry) override { Remove(entry); }
  // Frees every record and empties the list.
  void Clear();
  // Sorts with CompareObjectRows' order; stable: equal rows keep their order.
  void SortRows(int column, bool descending);

  // The header click: the same column again flips the direction, a new one starts
  // ascending; then the rows are sorted. The state survives scans and new rows.
  void SortByColumn(int column);
  int SortColumn() const { return sortColumn_; }        // -1 until the first sort
  bool SortDescending() const { return sortDescending_; }  // true until the first sort
  // Down on the sort column when descending, Up when ascending; None elsewhere.
  SortArrow ArrowOf(int column) const;

  // Name clashes: rows whose files give their objects the same name as another row's file
  // of the same folder carry "Duplicate of X.DAT" or "Same object name as X.DAT" as a
  // Warning on top of their check's result. CheckNameClashes finds them over all rows
  // (the end of a scan); from then on every row that is added or removed has the warnings
  // of its name made again, so that they always describe the rows listed, until
  // HoldNameClashes (the start of the next scan, while it delivers its rows). Before the
  // first scan nothing is checked.
  //
  // OpenRCT2's object files clash as its object index has them clash (same identifier,
  // same DAT name; FindRowNameClashes), and a row of such a clash has the warnings of
  // every row it may clash with made again too.
  void CheckNameClashes();
  void HoldNameClashes() { keepNameClashes_ = false; }
  bool KeepsNameClashes() const { return keepNameClashes_; }

  // The folder of the last scan when it took in its subfolders (a full path as the rows'
  // paths begin with it), else empty: its rows, at any depth, clash as one index, as
  // OpenRCT2 indexes a folder with its subfolders; and where two of its rows have files
  // of the same name (ASCII case ignored) in different folders, their File cells show
  // their paths below it ("sub/X.DAT") instead of the name alone. Like the clash
  // warnings, the File cells are made again whenever CheckNameClashes is, and for the
  // rows of the name of each row added or removed after it.
  void SetScannedTree(std::string folder);
  const std::string& ScannedTree() const { return tree_; }

  // The row that a dropped file of `path` replaces: going from the last row to the
  // first, the first whose path names the same file (SameFilePath); -1 when none does.
  int RowReplacedBy(const char* path);

  // Type-ahead on the File column: from row `start` on (wrapping round past the last
  // row), the first row whose file name begins with `prefix` (UTF-8), letter case
  // ignored (A-Z as a-z); -1 when none does or `prefix` is empty. A `start` outside the
  // rows starts at the first.
  int RowWithFileStartingWith(std::string_view prefix, int start);

  // The rows listed so far, pending ones included; commits nothing.
  int ListedCount() const { return int(rows_.size() + pending_.size()); }

  // The committed rows, for a view: null outside them. Pending rows are not seen.
  const Row* RowAt(int row) const;
  int CommittedCount() const { return int(rows_.size()); }
  // A committed row's text in a column (UTF-8); empty for the status column.
  std::string_view CellText(int row, int column) const;
  // The full path of a committed row's file, as UTF-8.
  std::string PathText(int row) const;

  // The texts of a row's cells.
  static const char* SourceText(int32_t source);  // "RCT2", "WW", "TT", "custom", "??"
  static const char* TypeText(uint32_t type);     // "Ride/Shop" ... "(unknown type)"
  // The type text of a row: TypeText for a DAT file, OpenRCT2's type names for its own
  // files ("(unknown type)" for a number without a name).
  static const char* TypeTextOf(const ObjectEntry& entry);
  // The Name cell's text: a DAT file's 8 name bytes, an OpenRCT2 object's identifier.
  static std::string_view NameOf(const ObjectEntry& entry);
  static std::string FileText(const char* path);  // the file name part
  static std::string SizeText(uint32_t decodedSize);  // digits grouped by ","

  // The order of two records by `column`: negative, 0 or positive; negated when
  // `descending`; 0 when either is null or for a column outside the list. Texts compare
  // byte by byte as unsigned values with A-Z taken as a-z (nothing else is folded), a
  // text before every longer text that begins with it.
  static int CompareObjectRows(const ObjectEntry* a, const ObjectEntry* b, int column, bool descending);

private:
  // Makes the clash warnings of `group` (committed rows) again, among those rows alone.
  void UpdateNameClashes(const std::vector<int>& group);
  // The same for every row that shares a clash key (ClashKeysOf) with one of `keys`, and
  // for every row that shares one with those, and so on.
  void UpdateNameClashes(const std::vector<std::string>& keys);
  // Makes the File cells again of the rows whose file names (ASCII case folded) are one
  // of `names`; every row's with none given.
  void UpdateFileTexts(const std::vector<std::string>* names);

  std::vector<Row> rows_;
  std::vector<Row> pending_;
  Observer* observer_ = nullptr;
  int32_t sortColumn_ = -1;
  bool sortDescending_ = true;
  bool keepNameClashes_ = false;
  std::string tree_;
};

}  // namespace quarvel
