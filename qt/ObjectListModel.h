#pragma once
// The object list's Qt model: a thin adapter that shows the rows of ObjectRows (which own
// the entries, their texts and their order) to a Qt item view.
#include <QAbstractTableModel>
#include <QString>

#include "app/ObjectRows.h"

class QFontMetricsF;

namespace quarvel {

// A column's alignment as Qt aligns its cells and header, vertically centred.
Qt::Alignment QtAlignmentOf(ColumnAlignment alignment);

class ObjectListModel final : public QAbstractTableModel, private ObjectRows::Observer {
  Q_OBJECT

public:
  // Shows `rows`, which must outlive the model.
  explicit ObjectListModel(ObjectRows& rows, QObject* parent = nullptr);
  ~ObjectListModel() override;

  ObjectRows& Rows() { return rows_; }

  // Qt's view of the committed rows.
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  // Sorts with CompareObjectRows' order (stable: equal rows keep their order).
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  // The rows' own operations, for the window and its tests.
  int Count() { return rows_.Count(); }
  ObjectEntry* EntryAt(int row) { return rows_.EntryAt(row); }
  void CommitPending() { rows_.CommitPending(); }

  // The advance of the widest text of the column over all rows under `metrics`, or -1
  // when there are no rows. The status column has no text: 0.
  int WidestText(int column, const QFontMetricsF& metrics);

private:
  void RowsPending() override;
  void BeginInsertRows(int first, int last) override;
  void EndInsertRows() override;
  void BeginRemoveRow(int row) override;
  void EndRemoveRow() override;
  void BeginResetRows() override;
  void EndResetRows() override;
  void BeginReorderRows() override;
  void EndReorderRows(const std::vector<int>& newRowOf) override;
  void RowsChanged(int first, int last) override;

  ObjectRows& rows_;
  bool commitScheduled_ = false;
  QModelIndexList reorderedIndexes_;
};

}  // namespace quarvel
