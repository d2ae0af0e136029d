#include "mainwnd/ObjectListModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <numeric>
#include <unordered_set>

#include <QFontMetricsF>
#include <QMetaObject>

#include "app/ObjectText.h"
#include "app/Utility.h"
#include "mainwnd/Artwork.h"
#include "objfile/Md5.h"
#include "objfile/ObjectFile.h"
#include "platform/AsciiCase.h"
#include "platform/FolderSearch.h"

namespace {

const char* const kHeaders[ObjectListModel::kColumnCount] = {
    "", "Source", "File", "Name", "Type", "Size", "MD5 Hash", "Details",
};

Qt::Alignment ColumnAlignment(int column) {
  switch (column) {
    case ObjectListModel::SourceColumn: return Qt::AlignHCenter | Qt::AlignVCenter;
    case ObjectListModel::SizeColumn: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

template <size_t N>
QString FieldText(const char (&field)[N]) {
  return ObjectTextToQString(FieldView(field));
}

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

int Sign(int64_t v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

}  // namespace

ObjectListModel::ObjectListModel(QObject* parent) : QAbstractTableModel(parent) {}
ObjectListModel::~ObjectListModel() = default;

int ObjectListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

int ObjectListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

const ObjectListModel::Row* ObjectListModel::RowAt(int row) const {
  if (row < 0 || size_t(row) >= rows_.size()) return nullptr;
  return &rows_[size_t(row)];
}

QVariant ObjectListModel::data(const QModelIndex& index, int role) const {
  const Row* row = index.isValid() ? RowAt(index.row()) : nullptr;
  if (row == nullptr) return {};
  const ObjectEntry& entry = *row->entry;
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
      switch (column) {
        case SourceColumn: return SourceText(entry.source);
        case FileColumn: return row->file;
        case NameColumn: return row->name;
        case TypeColumn: return TypeText(entry.type);
        case SizeColumn: return row->size;
        case Md5Column: return row->md5;
        case DetailsColumn: return row->details;
        default: return {};
      }
    case Qt::DecorationRole:
      if (column == StatusColumn && !FlagIcon(entry.status).isNull()) return FlagIcon(entry.status);
      return {};
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(ColumnAlignment(column));
    case Qt::ToolTipRole:
      if (column == FileColumn) return QString::fromLocal8Bit(entry.path, qsizetype(FieldView(entry.path).size()));
      if (column == DetailsColumn && !row->details.isEmpty()) return row->details;
      return {};
    default:
      return {};
  }
}

QVariant ObjectListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) return {};
  if (role == Qt::DisplayRole) return QString::fromLatin1(kHeaders[section]);
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(ColumnAlignment(section));
  return {};
}

QString ObjectListModel::SourceText(int32_t source) {
  static const QString texts[] = {
      QString::fromLatin1(ObjectSourceText(Game)), QString::fromLatin1(ObjectSourceText(ExpansionWW)),
      QString::fromLatin1(ObjectSourceText(ExpansionTT)), QString::fromLatin1(ObjectSourceText(Custom)),
      QString::fromLatin1(ObjectSourceText(Unknown)),
  };
  return (source >= Game && source <= Custom) ? texts[source] : texts[4];
}

QString ObjectListModel::TypeText(uint32_t type) {
  static const QString unknown = QStringLiteral("(unknown type)");
  static const std::vector<QString> texts = [] {
    std::vector<QString> all;
    for (uint32_t t = 0; t < kObjectTypeCount; ++t) all.push_back(QString::fromLatin1(ObjectTypeText(t)));
    return all;
  }();
  return type < texts.size() ? texts[type] : unknown;
}

QString ObjectListModel::FileText(const char* path) {
  const std::string_view name = FileNamePart(path);
  return QString::fromLocal8Bit(name.data(), qsizetype(name.size()));
}

QString ObjectListModel::SizeText(uint32_t decodedSize) {
  return QString::fromLatin1(FormatUnsigned(decodedSize));
}

void ObjectListModel::Append(const ObjectEntry& entry) {
  Row row;
  row.entry.reset(new (std::nothrow) ObjectEntry(entry));
  if (!row.entry) return;
  const ObjectEntry& e = *row.entry;
  row.file = FileText(FieldView(e.path).size() < sizeof e.path ? e.path : "");
  row.name = FieldText(e.name);
  row.size = SizeText(e.decodedSize);
  row.md5 = QString::fromLatin1(Md5Text(e.md5).data());
  row.details = FieldText(e.details);
  pending_.push_back(std::move(row));
  if (!commitScheduled_) {
    commitScheduled_ = true;
    QMetaObject::invokeMethod(this, &ObjectListModel::CommitPending, Qt::QueuedConnection);
  }
}

void ObjectListModel::CommitPending() {
  commitScheduled_ = false;
  if (pending_.empty()) return;
  const int first = int(rows_.size());
  beginInsertRows(QModelIndex(), first, first + int(pending_.size()) - 1);
  for (Row& row : pending_) rows_.push_back(std::move(row));
  pending_.clear();
  endInsertRows();
}

int ObjectListModel::Count() {
  CommitPending();
  return int(rows_.size());
}

int ObjectListModel::Find(const ObjectEntry* entry) {
  CommitPending();
  if (entry == nullptr) return -1;
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].entry.get() == entry) return int(i);
  }
  return -1;
}

ObjectEntry* ObjectListModel::EntryAt(int row) {
  CommitPending();
  const Row* r = RowAt(row);
  return r != nullptr ? r->entry.get() : nullptr;
}

bool ObjectListModel::Remove(const ObjectEntry* entry) {
  const int row = Find(entry);
  if (row < 0) return false;
  beginRemoveRows(QModelIndex(), row, row);
  rows_.erase(rows_.begin() + row);
  endRemoveRows();
  return true;
}

void ObjectListModel::Clear() {
  CommitPending();
  if (rows_.empty()) return;
  beginResetModel();
  rows_.clear();
  endResetModel();
}

void ObjectListModel::sort(int column, Qt::SortOrder order) {
  SortRows(column, order == Qt::DescendingOrder);
}

int ObjectListModel::CompareObjectRows(const ObjectEntry* a, const ObjectEntry* b, int column,
                                       bool descending) {
  if (a == nullptr || b == nullptr) return 0;
  int result = 0;
  switch (column) {
    case StatusColumn: result = Sign(int64_t(a->status) - b->status); break;
    case SourceColumn: result = Sign(int64_t(a->source) - b->source); break;
    case FileColumn: result = CompareFolded(a->path, b->path); break;
    case NameColumn: result = CompareFolded(a->name, b->name); break;
    case TypeColumn: result = Sign(int64_t(a->type) - int64_t(b->type)); break;
    case SizeColumn: result = a->decodedSize < b->decodedSize ? -1 : (a->decodedSize > b->decodedSize ? 1 : 0); break;
    case Md5Column: result = Sign(std::memcmp(a->md5, b->md5, sizeof a->md5)); break;
    case DetailsColumn: result = CompareFolded(a->details, b->details); break;
    default: return 0;
  }
  return descending ? -result : result;
}

void ObjectListModel::SortRows(int column, bool descending) {
  CommitPending();
  if (rows_.size() < 2 || column < 0 || column >= kColumnCount) return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);

  std::vector<int> order(rows_.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return CompareObjectRows(rows_[size_t(a)].entry.get(), rows_[size_t(b)].entry.get(), column,
                             descending) < 0;
  });

  std::vector<int> newRowOf(rows_.size());
  std::vector<Row> sorted;
  sorted.reserve(rows_.size());
  for (size_t i = 0; i < order.size(); ++i) {
    newRowOf[size_t(order[i])] = int(i);
    sorted.push_back(std::move(rows_[size_t(order[i])]));
  }
  rows_ = std::move(sorted);

  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  after.reserve(before.size());
  for (const QModelIndex& index : before) {
    after.push_back(index.isValid() ? createIndex(newRowOf[size_t(index.row())], index.column()) : index);
  }
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int ObjectListModel::WidestText(int column, const QFontMetricsF& metrics) {
  CommitPending();
  if (rows_.empty()) return -1;

  // Summing per-character advances is far quicker than laying out every text, and for
  // the printable ASCII these texts are made of it gives the laid-out width within a
  // pixel or two (kerning only narrows). Other texts are laid out.
  qreal advance[0x7F] = {};
  for (char16_t c = 0x20; c < 0x7F; ++c) advance[c] = metrics.horizontalAdvance(QChar(c));
  qreal widest = 0;
  auto measure = [&](const QString& text) {
    qreal width = 0;
    for (QChar c : text) {
      const char16_t code = c.unicode();
      if (code < 0x20 || code >= 0x7F) {
        width = metrics.horizontalAdvance(text);
        break;
      }
      width += advance[code];
    }
    widest = std::max(widest, width);
  };
  switch (column) {
    case SourceColumn:
    case TypeColumn: {
      // Few distinct values: measure each once.
      std::unordered_set<int64_t> seen;
      for (const Row& row : rows_) {
        int64_t key = column == SourceColumn ? row.entry->source : int64_t(row.entry->type);
        if (seen.insert(key).second) {
          measure(column == SourceColumn ? SourceText(row.entry->source) : TypeText(row.entry->type));
        }
      }
      break;
    }
    case FileColumn: for (const Row& row : rows_) measure(row.file); break;
    case NameColumn: for (const Row& row : rows_) measure(row.name); break;
    case SizeColumn: for (const Row& row : rows_) measure(row.size); break;
    case Md5Column: for (const Row& row : rows_) measure(row.md5); break;
    case DetailsColumn: for (const Row& row : rows_) measure(row.details); break;
    default: break;
  }
  return int(std::ceil(widest));
}
