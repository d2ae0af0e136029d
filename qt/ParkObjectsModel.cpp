#include "qt/ParkObjectsModel.h"

#include "qt/Artwork.h"
#include "qt/ObjectListModel.h"

namespace quarvel {

namespace {

QString Text(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

Qt::Alignment AlignmentOf(int column) { return QtAlignmentOf(kParkObjectsColumns[column].alignment); }

}  // namespace

ParkObjectsModel::ParkObjectsModel(ParkObjectsFlow& flow, QObject* parent) : QAbstractTableModel(parent), flow_(flow) {}

int ParkObjectsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : flow_.RowCount(); }

int ParkObjectsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kParkObjectsColumnCount;
}

QVariant ParkObjectsModel::data(const QModelIndex& index, int role) const {
  const ParkObjectRow* row = index.isValid() ? flow_.RowAt(index.row()) : nullptr;
  if (row == nullptr || index.column() < 0 || index.column() >= kParkObjectsColumnCount) return {};
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole: return Text(row->cells[size_t(column)]);
    case Qt::ToolTipRole:
      if (column == NeedDetailsColumn && !row->cells[size_t(column)].empty()) return Text(row->cells[size_t(column)]);
      return {};
    case Qt::DecorationRole:
      if (column == NeedStatusColumn && !FlagIcon(row->flag).isNull()) return FlagIcon(row->flag);
      return {};
    case Qt::TextAlignmentRole: return QVariant::fromValue(AlignmentOf(column));
    default: return {};
  }
}

QVariant ParkObjectsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kParkObjectsColumnCount) return {};
  if (role == Qt::DisplayRole) return QString::fromLatin1(kParkObjectsColumns[section].header);
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(AlignmentOf(section));
  return {};
}

void ParkObjectsModel::Reload() {
  beginResetModel();
  endResetModel();
}

}  // namespace quarvel
