#pragma once
// The object list's model: one row per listed object file, each owning its copy of the
// ObjectEntry it was built from, with the row's texts made once when the row is added.
#include <memory>
#include <vector>

#include <QAbstractTableModel>
#include <QString>

#include "objfile/Verify.h"

class QFontMetricsF;

class ObjectListModel final : public QAbstractTableModel {
  Q_OBJECT

public:
  enum Column : int {
    StatusColumn = 0, SourceColumn, FileColumn, NameColumn, TypeColumn, SizeColumn,
    Md5Column, DetailsColumn,
  };
  static constexpr int kColumnCount = 8;

  explicit ObjectListModel(QObject* parent = nullptr);
  ~ObjectListModel() override;

  // Qt's view of the committed rows.
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  // Sorts with CompareObjectRows' order (stable: equal rows keep their order).
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  // Appends a row for a copy of `entry` (the caller keeps its record). Rows are appended
  // in batches: the row becomes visible to views when the pending rows are committed,
  // which happens at the next turn of the event loop or, at the latest, at the start of
  // any other list operation below. A copy that cannot be allocated is silently dropped.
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
  // Frees every record and empties the list.
  void Clear();
  void SortRows(int column, bool descending);
  // The advance of the widest text of the column over all rows under `metrics`, or -1
  // when there are no rows. The status column has no text: 0.
  int WidestText(int column, const QFontMetricsF& metrics);

  // The texts of a row's cells.
  static QString SourceText(int32_t source);
  static QString TypeText(uint32_t type);
  static QString FileText(const char* path);
  static QString SizeText(uint32_t decodedSize);

  // The order of two records by `column`: negative, 0 or positive; negated when
  // `descending`; 0 when either is null or for a column outside the list. Texts compare
  // byte by byte as unsigned values with A-Z taken as a-z (nothing else is folded), a
  // text before every longer text that begins with it.
  static int CompareObjectRows(const ObjectEntry* a, const ObjectEntry* b, int column, bool descending);

private:
  struct Row {
    std::unique_ptr<ObjectEntry> entry;
    QString file, name, size, md5, details;
  };
  const Row* RowAt(int row) const;

  std::vector<Row> rows_;
  std::vector<Row> pending_;
  bool commitScheduled_ = false;
};
