/*
 * Keeps the object list's rows and tells an optional observer of each change to them. Append
 * builds a row around its own copy of an entry and parks it in pending_; CommitPending moves the
 * batch into rows_, and the non-const operations that look at rows start with it. Once
 * CheckNameClashes has run, commits and removals also remake the warnings and File texts they
 * affect, until HoldNameClashes. Sorting moves rows, but the heap records they own keep their
 * addresses, so an entry pointer still finds its row.
 */
#include "app/ObjectRows.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <numeric>
#include <unordered_set>

#include "text/Utility.h"
#include "objfile/Md5.h"
#include "park/NameClashes.h"
#include "objfile/ObjectFile.h"
#include "platform/AsciiCase.h"
#include "platform/FolderSearch.h"
#include "platform/LocalText.h"
#include "platform/PathCompare.h"
#include "text/ObjectText.h"

namespace quarvel {

const ObjectColumnInfo kObjectColumns[kObjectColumnCount] = {
    {"", ColumnAlignment::Left, 32},         {"Source", ColumnAlignment::Centre, 24},
    {"File", ColumnAlignment::Left, 80},     {"Name", ColumnAlignment::Left, 64},
    {"Type", ColumnAlignment::Left, 80},     {"Size", ColumnAlignment::Right, 48},
    {"MD5 Hash", ColumnAlignment::Left, 256}, {"Details", ColumnAlignment::Left, -1},
};

namespace {

template <size_t N>
std::string FieldText(const char (&field)[N]) {
  return ObjectTextToUtf8(FieldView(field));
}

// Compares just the text FieldView finds in each array. "Ab" against "abc" agrees over 2 bytes, so
// the lengths 2 and 3 decide and the result is -1. Bytes are compared as unsigned, which puts
// those above 0x7F after the ASCII letters instead of before them.
template <size_t N>
int CompareFolded(const char (&a)[N], const char (&b)[N]) {
  const size_t na = FieldView(a).size(), nb = FieldView(b).size();
  const size_t n = std::min(na, nb);
  for (size_t i = 0; i < n; ++i) {
    unsigned char ca = static_cast<unsigned char>(AsciiLower(a[i]));
    unsigned char cb = static_cast<unsigned char>(AsciiLower(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return na == nb ? 0 : (na < nb ? -1 : 1);
}

int CompareFolded(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char ca = static_cast<unsigned char>(AsciiLower(a[i]));
    unsigned char cb = static_cast<unsigned char>(AsciiLower(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Takes 64 bits so that callers can subtract two 32-bit values without overflow: 0 minus
// 4294967295 stays negative and gives -1.
int Sign(int64_t v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// A file name as the File cells tell names apart: ASCII letters in lower case.
std::string FoldedFileName(const ObjectEntry& entry) {
  std::string name(FileNamePart(FieldView(entry.path)));
  for (char& c : name) c = AsciiLower(c);
  return name;
}

// The Name cell: an identifier is UTF-8 already, a DAT name Windows-1252.
std::string NameCellText(const ObjectEntry& entry) {
  return entry.format == DatFormat ? ObjectTextToUtf8(FieldView(entry.name)) : std::string(FieldView(entry.identifier));
}

}  // namespace

const char* ObjectRows::SourceText(int32_t source) { return ObjectSourceText(source); }

const char* ObjectRows::TypeText(uint32_t type) {
  return type < kObjectTypeCount ? ObjectTypeText(type) : "(unknown type)";
}

const char* ObjectRows::TypeTextOf(const ObjectEntry& entry) {
  const char* text = EntryTypeText(entry);
  return *text != '\0' ? text : "(unknown type)";
}

std::string_view ObjectRows::NameOf(const ObjectEntry& entry) {
  return entry.format == DatFormat ? FieldView(entry.name) : FieldView(entry.identifier);
}

std::string ObjectRows::FileText(const char* path) { return Utf8FromLocalText(FileNamePart(path)); }

std::string ObjectRows::SizeText(uint32_t decodedSize) { return FormatUnsigned(decodedSize); }

void ObjectRows::Append(const ObjectEntry& entry) {
  Row row;
  row.entry.reset(new (std::nothrow) ObjectEntry(entry));
  if (!row.entry) return;
  const ObjectEntry& e = *row.entry;
  // A path that fills its whole array has no terminating zero and cannot be passed on as a C
  // string; its File cell is made from an empty path instead.
  row.file = FileText(FieldView(e.path).size() < sizeof e.path ? e.path : "");
  row.name = NameCellText(e);
  row.size = SizeText(e.decodedSize);
  row.md5 = Md5Text(e.md5).data();
  row.details = FieldText(e.details);
  // UpdateNameClashes goes back to these two values when it takes a warning off, so they have to
  // be read before one is added.
  row.checkedStatus = e.status;
  row.checkedDetailsLength = FieldView(e.details).size();
  // Only the first row of a batch signals the observer. The call comes after push_back, so an
  // observer that commits at once already finds the row.
  const bool first = pending_.empty();
  pending_.push_back(std::move(row));
  if (first && observer_ != nullptr) observer_->RowsPending();
}

void ObjectRows::CommitPending() {
  if (pending_.empty()) return;
  const int first = int(rows_.size());
  // The last index is inclusive: with 10 committed and 3 pending rows the call gives 10 and 12.
  if (observer_ != nullptr) observer_->BeginInsertRows(first, first + int(pending_.size()) - 1);
  std::vector<std::string> keys, fileNames;
  for (Row& row : pending_) {
    if (keepNameClashes_) {
      for (std::string& key : ClashKeysOf(*row.entry)) keys.push_back(std::move(key));
      fileNames.push_back(FoldedFileName(*row.entry));
    }
    rows_.push_back(std::move(row));
  }
  pending_.clear();
  if (observer_ != nullptr) observer_->EndInsertRows();
  // Runs after EndInsertRows, because RowsChanged may name the new rows and the observer has to
  // know them by then. Both vectors stay empty while clashes are not kept.
  if (!keys.empty()) UpdateNameClashes(keys);
  if (!fileNames.empty()) UpdateFileTexts(&fileNames);
}

int ObjectRows::Count() {
  CommitPending();
  return int(rows_.size());
}

int ObjectRows::Find(const ObjectEntry* entry) {
  CommitPending();
  if (entry == nullptr) return -1;
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].entry.get() == entry) return int(i);
  }
  return -1;
}

const ObjectRows::Row* ObjectRows::RowAt(int row) const {
  if (row < 0 || size_t(row) >= rows_.size()) return nullptr;
  return &rows_[size_t(row)];
}

ObjectEntry* ObjectRows::EntryAt(int row) {
  CommitPending();
  const Row* r = RowAt(row);
  return r != nullptr ? r->entry.get() : nullptr;
}

bool ObjectRows::Remove(const ObjectEntry* entry) {
  const int row = Find(entry);
  if (row < 0) return false;
  // Taken while the record still exists: the row owns what `entry` points to, and erase frees it.
  // Rows left behind may have clashed with this one, so they are found again by these keys.
  const std::vector<std::string> keys = ClashKeysOf(*entry);
  const std::vector<std::string> fileNames{FoldedFileName(*entry)};
  if (observer_ != nullptr) observer_->BeginRemoveRow(row);
  rows_.erase(rows_.begin() + row);
  if (observer_ != nullptr) observer_->EndRemoveRow();
  if (keepNameClashes_) {
    UpdateNameClashes(keys);
    UpdateFileTexts(&fileNames);
  }
  return true;
}

// Pending rows go in before the flag is set, so on a first call their commit skips the group
// updates that the full pass below does anyway.
void ObjectRows::CheckNameClashes() {
  CommitPending();
  keepNameClashes_ = true;
  std::vector<int> all(rows_.size());
  std::iota(all.begin(), all.end(), 0);
  UpdateNameClashes(all);
  UpdateFileTexts(nullptr);
}

void ObjectRows::SetScannedTree(std::string folder) { tree_ = std::move(folder); }

// Widens the set of keys in repeated passes. With rows keyed {b}, {a,b}, {a} and key a wanted, the
// first pass takes rows 1 and 2 and adds b; the second takes row 0, adds no key and ends the loop.
void ObjectRows::UpdateNameClashes(const std::vector<std::string>& keys) {
  // A row that shares a key with the group brings its other keys in: an OpenRCT2 object
  // may clash by its identifier with one row and by its DAT name with another.
  std::vector<std::vector<std::string>> keysOf(rows_.size());
  for (size_t i = 0; i < rows_.size(); ++i) keysOf[i] = ClashKeysOf(*rows_[i].entry);
  std::unordered_set<std::string> wanted(keys.begin(), keys.end());
  std::vector<bool> taken(rows_.size(), false);
  for (bool grew = true; grew;) {
    grew = false;
    for (size_t i = 0; i < rows_.size(); ++i) {
      if (taken[i]) continue;
      const std::vector<std::string>& own = keysOf[i];
      if (std::none_of(own.begin(), own.end(), [&](const std::string& key) { return wanted.count(key) != 0; }))
        continue;
      taken[i] = true;
      // The insert stands left of ||, so it runs even when grew is already true; the other way
      // round, later keys would be skipped.
      for (const std::string& key : own) grew = wanted.insert(key).second || grew;
    }
  }
  std::vector<int> group;
  for (size_t i = 0; i < rows_.size(); ++i)
    if (taken[i]) group.push_back(int(i));
  UpdateNameClashes(group);
}

// A null `names` takes in the whole list; the empty `wanted` is then not consulted.
void ObjectRows::UpdateFileTexts(const std::vector<std::string>* names) {
  const std::unordered_set<std::string> wanted =
      names != nullptr ? std::unordered_set<std::string>(names->begin(), names->end()) : std::unordered_set<std::string>();
  std::vector<int> group;
  std::vector<const ObjectEntry*> entries;
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (names != nullptr && wanted.count(FoldedFileName(*rows_[i].entry)) == 0) continue;
    group.push_back(int(i));
    entries.push_back(rows_[i].entry.get());
  }
  const std::vector<std::string> trees = tree_.empty() ? std::vector<std::string>{} : std::vector<std::string>{tree_};
  const std::vector<std::string> shown = ShownFileNames(entries, trees);
  for (size_t i = 0; i < group.size(); ++i) {
    Row& row = rows_[size_t(group[i])];
    std::string text = Utf8FromLocalText(shown[i]);
    if (text == row.file) continue;
    row.file = std::move(text);
    if (observer_ != nullptr) observer_->RowsChanged(group[i], group[i]);
  }
}

void ObjectRows::UpdateNameClashes(const std::vector<int>& group) {
  // Back to each check's own result first.
  std::vector<const ObjectEntry*> entries;
  std::vector<bool> warnedBefore;
  entries.reserve(group.size());
  for (int index : group) {
    Row& row = rows_[size_t(index)];
    ObjectEntry& entry = *row.entry;
    warnedBefore.push_back(row.clashWarned);
    // Without this step old warnings would stay and new ones come on top. The details are zeroed
    // from the check's own length on: with a length of 12, bytes 0 to 11 stay.
    if (row.clashWarned) {
      entry.status = row.checkedStatus;
      std::memset(entry.details + row.checkedDetailsLength, 0, sizeof entry.details - row.checkedDetailsLength);
      row.clashWarned = false;
    }
    entries.push_back(&entry);
  }
  const std::vector<std::string> trees = tree_.empty() ? std::vector<std::string>{} : std::vector<std::string>{tree_};
  // The search starts once the whole group is back to its own results. warning.row counts within
  // `entries`, so group turns it into a row of the list.
  for (const RowClashWarning& warning : FindRowNameClashes(entries, ReadStoredHeader, trees)) {
    Row& row = rows_[size_t(group[warning.row])];
    AddProblem(*row.entry, warning.text.c_str(), Warning);
    row.clashWarned = true;
  }
  for (size_t i = 0; i < group.size(); ++i) {
    Row& row = rows_[size_t(group[i])];
    // Testing both the old and the new state also catches a row whose warning has just gone.
    if (!warnedBefore[i] && !row.clashWarned) continue;
    row.details = FieldText(row.entry->details);
    if (observer_ != nullptr) observer_->RowsChanged(group[i], group[i]);
  }
}

// Pending rows are committed first so that they are freed with the rest. Sort state, scanned
// folder and the clash flag stay.
void ObjectRows::Clear() {
  CommitPending();
  if (rows_.empty()) return;
  if (observer_ != nullptr) observer_->BeginResetRows();
  rows_.clear();
  if (observer_ != nullptr) observer_->EndResetRows();
}

int ObjectRows::CompareObjectRows(const ObjectEntry* a, const ObjectEntry* b, int column, bool descending) {
  if (a == nullptr || b == nullptr) return 0;
  int result = 0;
  switch (column) {
    case StatusColumn: result = Sign(int64_t(a->status) - b->status); break;
    case SourceColumn: result = Sign(int64_t(a->source) - b->source); break;
    // Orders by the full stored path, not by the shown name: "a/z.dat" comes before "b/a.dat".
    case FileColumn: result = CompareFolded(a->path, b->path); break;
    case NameColumn: result = CompareFolded(NameOf(*a), NameOf(*b)); break;
    case TypeColumn: result = Sign(int64_t(a->type) - int64_t(b->type)); break;
    case SizeColumn: result = a->decodedSize < b->decodedSize ? -1 : (a->decodedSize > b->decodedSize ? 1 : 0); break;
    // memcmp promises only the sign of its result; reducing it to -1, 0 or 1 makes the negation
    // below well defined.
    case Md5Column: result = Sign(std::memcmp(a->md5, b->md5, sizeof a->md5)); break;
    case DetailsColumn: result = CompareFolded(a->details, b->details); break;
    default: return 0;
  }
  return descending ? -result : result;
}

// Sorts row numbers first, then moves each row once. If order comes out as {2, 0, 1}, newRowOf
// becomes {1, 2, 0}: old row 0 is now row 1. sortColumn_ is left alone; SortByColumn keeps that
// state.
void ObjectRows::SortRows(int column, bool descending) {
  CommitPending();
  if (rows_.size() < 2 || column < 0 || column >= kObjectColumnCount) return;
  if (observer_ != nullptr) observer_->BeginReorderRows();

  std::vector<int> order(rows_.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return CompareObjectRows(rows_[size_t(a)].entry.get(), rows_[size_t(b)].entry.get(), column, descending) < 0;
  });

  std::vector<int> newRowOf(rows_.size());
  std::vector<Row> sorted;
  sorted.reserve(rows_.size());
  for (size_t i = 0; i < order.size(); ++i) {
    newRowOf[size_t(order[i])] = int(i);
    sorted.push_back(std::move(rows_[size_t(order[i])]));
  }
  rows_ = std::move(sorted);
  if (observer_ != nullptr) observer_->EndReorderRows(newRowOf);
}

void ObjectRows::SortByColumn(int column) {
  if (column == sortColumn_) {
    sortDescending_ = !sortDescending_;
  } else {
    sortDescending_ = false;
    sortColumn_ = column;
  }
  SortRows(column, sortDescending_);
}

SortArrow ObjectRows::ArrowOf(int column) const {
  if (column != sortColumn_) return SortArrow::None;
  return sortDescending_ ? SortArrow::Down : SortArrow::Up;
}

int ObjectRows::RowReplacedBy(const char* path) {
  for (int row = Count() - 1; row >= 0; --row) {
    const ObjectEntry* old = EntryAt(row);
    if (old != nullptr && SameFilePath(old->path, path)) return row;
  }
  return -1;
}

int ObjectRows::RowWithFileStartingWith(std::string_view prefix, int start) {
  const int count = Count();
  if (prefix.empty() || count == 0) return -1;
  if (start < 0 || start >= count) start = 0;
  const auto folded = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
  for (int step = 0; step < count; ++step) {
    // Tests `start` itself first, then wraps: with 5 rows and a start of 3 the order is 3, 4, 0,
    // 1, 2.
    const int row = (start + step) % count;
    // The shown text is searched, so a row displayed as "sub/X.DAT" is found by "sub", not by "X".
    const std::string& file = rows_[size_t(row)].file;
    if (file.size() < prefix.size()) continue;
    bool same = true;
    for (size_t i = 0; i < prefix.size() && same; ++i) same = folded(file[i]) == folded(prefix[i]);
    if (same) return row;
  }
  return -1;
}

// For the texts kept in the row, the view points into its strings, so use it before the row is
// remade, sorted or removed.
std::string_view ObjectRows::CellText(int row, int column) const {
  const Row* r = RowAt(row);
  if (r == nullptr) return {};
  switch (column) {
    case SourceColumn: return SourceText(r->entry->source);
    case FileColumn: return r->file;
    case NameColumn: return r->name;
    case TypeColumn: return TypeTextOf(*r->entry);
    case SizeColumn: return r->size;
    case Md5Column: return r->md5;
    case DetailsColumn: return r->details;
    default: return {};
  }
}

std::string ObjectRows::PathText(int row) const {
  const Row* r = RowAt(row);
  return r != nullptr ? Utf8FromLocalText(FieldView(r->entry->path)) : std::string();
}

}  // namespace quarvel
