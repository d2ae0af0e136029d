#include "qt/ObjectListModel.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include <QFontMetricsF>
#include <QMetaObject>

#include "qt/Artwork.h"

namespace quarvel {

namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

Qt::Alignment AlignmentOf(int column) { return QtAlignmentOf(kObjectColumns[column].alignment); }

}  // namespace

Qt::Alignment QtAlignmentOf(ColumnAlignment alignment) {
  switch (alignment) {
    case ColumnAlignment::Centre: return Qt::AlignHCenter | Qt::AlignVCenter;
    case ColumnAlignment::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case ColumnAlignment::Left: break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

ObjectListModel::ObjectListModel(ObjectRows& rows, QObject* parent) : QAbstractTableModel(parent), rows_(rows) {
  rows_.SetObserver(this);
}

ObjectListModel::~ObjectListModel() { rows_.SetObserver(nullptr); }

int ObjectListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_.CommittedCount();
}

int ObjectListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kObjectColumnCount;
}

QVariant ObjectListModel::data(const QModelIndex& index, int role) const {
  const ObjectRows::Row* row = index.isValid() ? rows_.RowAt(index.row()) : nullptr;
  if (row == nullptr || index.column() < 0 || index.column() >= kObjectColumnCount) return {};
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
      if (column == StatusColumn) return {};
      return Text(rows_.CellText(index.row(), column));
    case Qt::DecorationRole:
      if (column == StatusColumn && !FlagIcon(row->entry->status).isNull()) return FlagIcon(row->entry->status);
      return {};
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(AlignmentOf(column));
    case Qt::ToolTipRole:
      if (column == FileColumn) return Text(rows_.PathText(index.row()));
      if (column == DetailsColumn && !row->details.empty()) return Text(row->details);
      return {};
    default:
      return {};
  }
}

QVariant ObjectListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kObjectColumnCount) return {};
  if (role == Qt::DisplayRole) return QString::fromLatin1(kObjectColumns[section].header);
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(AlignmentOf(section));
  return {};
}

void ObjectListModel::sort(int column, Qt::SortOrder order) { rows_.SortRows(column, order == Qt::DescendingOrder); }

void ObjectListModel::RowsPending() {
  if (commitScheduled_) return;
  commitScheduled_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        commitScheduled_ = false;
        rows_.CommitPending();
      },
      Qt::QueuedConnection);
}

void ObjectListModel::BeginInsertRows(int first, int last) { beginInsertRows(QModelIndex(), first, last); }
void ObjectListModel::EndInsertRows() { endInsertRows(); }
void ObjectListModel::BeginRemoveRow(int row) { beginRemoveRows(QModelIndex(), row, row); }
void ObjectListModel::EndRemoveRow() { endRemoveRows(); }
void ObjectListModel::BeginResetRows() { beginResetModel(); }
void ObjectListModel::EndResetRows() { endResetModel(); }

void ObjectListModel::BeginReorderRows() {
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  reorderedIndexes_ = persistentIndexList();
}

void ObjectListModel::EndReorderRows(const std::vector<int>& newRowOf) {
  QModelIndexList after;
  after.reserve(reorderedIndexes_.size());
  for (const QModelIndex& index : reorderedIndexes_) {
    after.push_back(index.isValid() ? createIndex(newRowOf[size_t(index.row())], index.column()) : index);
  }
  changePersistentIndexList(reorderedIndexes_, after);
  reorderedIndexes_.clear();
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ObjectListModel::RowsChanged(int first, int last) {
  emit dataChanged(index(first, 0), index(last, kObjectColumnCount - 1));
}

int ObjectListModel::WidestText(int column, const QFontMetricsF& metrics) {
  rows_.CommitPending();
  const int count = rows_.CommittedCount();
  if (count == 0) return -1;

  // Summing per-character advances is far quicker than laying out every text, and for
  // the printable ASCII these texts are made of it gives the laid-out width within a
  // pixel or two (kerning only narrows). Other texts are laid out.
  qreal advance[0x7F] = {};
  for (char16_t c = 0x20; c < 0x7F; ++c) advance[c] = metrics.horizontalAdvance(QChar(c));
  qreal widest = 0;
  auto measure = [&](std::string_view text) {
    qreal width = 0;
    for (char c : text) {
      const unsigned char code = static_cast<unsigned char>(c);
      if (code < 0x20 || code >= 0x7F) {
        width = metrics.horizontalAdvance(Text(text));
        break;
      }
      width += advance[code];
    }
    widest = std::max(widest, width);
  };
  if (column == SourceColumn || column == TypeColumn) {
    // Few distinct values: measure each once.
    std::unordered_set<int64_t> seen;
    for (int row = 0; row < count; ++row) {
      const ObjectEntry& entry = *rows_.RowAt(row)->entry;
      const int64_t key = column == SourceColumn ? entry.source : int64_t(entry.type);
      if (seen.insert(key).second) measure(rows_.CellText(row, column));
    }
  } else if (column > StatusColumn && column < kObjectColumnCount) {
    for (int row = 0; row < count; ++row) measure(rows_.CellText(row, column));
  }
  return int(std::ceil(widest));
}

}  // namespace quarvel
