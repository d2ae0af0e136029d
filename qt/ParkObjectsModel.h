#pragma once
// The Park Objects list's Qt model: a thin adapter that shows the rows of a
// ParkObjectsFlow (which holds them, their texts and their order) to a Qt item view.
#include <QAbstractTableModel>

#include "app/ParkObjectsFlow.h"

namespace quarvel {

class ParkObjectsModel final : public QAbstractTableModel {
  Q_OBJECT

public:
  // Shows `flow`'s rows; the flow must outlive the model.
  explicit ParkObjectsModel(ParkObjectsFlow& flow, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // The flow's rows or their order changed.
  void Reload();

private:
  ParkObjectsFlow& flow_;
};

}  // namespace quarvel
