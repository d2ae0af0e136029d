#include "mainwnd/MainDlg.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QUrl>

#include "app/AboutDlg.h"
#include "app/AppSettings.h"
#include "app/BrowseEdit.h"
#include "app/RestoreWindowRect.h"
#include "app/UserPrompts.h"
#include "app/WaitCursor.h"
#include "mainwnd/Artwork.h"
#include "mainwnd/ObjectListModel.h"
#include "mainwnd/ScanWorker.h"
#include "platform/FolderSearch.h"
#include "ui_MainDlg.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

#ifdef _WIN32
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

// The dialog template's size and places, in dialog units.
constexpr int kTemplateWidth = 350, kTemplateHeight = 154;
constexpr int kMargin = 7, kPathBoxWidth = 279, kRowHeight = 17, kCheckWidth = 50, kListTop = 32;

// Pixels per dialog unit for a font: a horizontal unit is a quarter of the font's average
// character width, a vertical unit an eighth of its height.
struct DialogUnits {
  explicit DialogUnits(const QFont& font) {
    QFontMetrics metrics(font);
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    baseX = std::max(1, (letters / 26 + 1) / 2);
    baseY = std::max(1, metrics.height());
  }
  int X(int units) const { return (units * baseX + 2) / 4; }
  int Y(int units) const { return (units * baseY + 4) / 8; }
  int baseX, baseY;
};

// Two full paths name the same file as the file system tells names apart: letter case
// counts except on Windows.
bool SameFilePath(const char* a, const char* b) {
#ifdef _WIN32
  return CompareStringOrdinal(reinterpret_cast<LPCWCH>(QString::fromLocal8Bit(a).utf16()), -1,
                              reinterpret_cast<LPCWCH>(QString::fromLocal8Bit(b).utf16()), -1,
                              TRUE) == CSTR_EQUAL;
#else
  return std::strcmp(a, b) == 0;
#endif
}

struct MenuItem {
  const char* text;
  void (CMainDlg::*command)();
};
// The row's context menu; a null text is a separator.
constexpr MenuItem kContextMenu[] = {
    {"View...", &CMainDlg::OnViewObject},
    {"Properties...", &CMainDlg::OnObjectProperties},
    {"&Remove", &CMainDlg::OnRemoveObject},
    {nullptr, nullptr},
    {"&Archive", &CMainDlg::OnArchiveObject},
    {"&Clone", &CMainDlg::OnCloneObject},
    {"Delete", &CMainDlg::OnDeleteObject},
};

constexpr int kInitialWidths[ObjectListModel::kColumnCount - 1] = {32, 24, 80, 64, 80, 48, 256};

}  // namespace

CMainDlg::CMainDlg(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::MainDlg>()) {
  ui_->setupUi(this);
  channel_ = std::make_shared<ScanChannel>(this);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);

  // The template's size and layout, in the dialog's font; that size is also the least
  // the dialog can be made.
  const DialogUnits du(font());
  ui_->resizeLayout->setContentsMargins(du.X(kMargin), du.Y(kMargin), du.X(kMargin), du.Y(kMargin));
  ui_->resizeLayout->setHorizontalSpacing(du.X(kPathBoxWidth + kMargin + kMargin) - du.X(kPathBoxWidth + kMargin));
  ui_->resizeLayout->setVerticalSpacing(du.Y(kListTop) - du.Y(kMargin + kRowHeight));
  ui_->pathBox->setMinimumHeight(du.Y(kRowHeight));
  ui_->checkButton->setFixedSize(du.X(kCheckWidth), std::max(du.Y(kRowHeight), ui_->pathBox->sizeHint().height()));
  const QSize templateSize(du.X(kTemplateWidth), du.Y(kTemplateHeight));
  setMinimumSize(templateSize);
  resize(templateSize);
  setSizeGripEnabled(true);

  RestoreWindowRect(this, AppSettings.WindowPos);
  setWindowTitle(QStringLiteral("Quarvel"));
  setWindowIcon(ProgramIcon());
  AddAboutEntry(this);

  ui_->pathBox->setText(QString::fromLocal8Bit(
      AppSettings.ObjDataPath, qsizetype(strnlen(AppSettings.ObjDataPath, sizeof AppSettings.ObjDataPath))));
  connect(ui_->pathBox, &QLineEdit::textChanged, this, &CMainDlg::OnIdleUpdate);
  connect(ui_->pathBox, &CBrowseEdit::browseRequested, this, &CMainDlg::OnBrowseFolder);
  connect(ui_->checkButton, &QPushButton::clicked, this, &CMainDlg::StartScan);

  InitObjectList();
  OnIdleUpdate();
  ui_->pathBox->setFocus();
}

CMainDlg::~CMainDlg() {
  channel_->Close();
  ClearObjectRows();
}

CBrowseEdit* CMainDlg::PathBox() const { return ui_->pathBox; }
QPushButton* CMainDlg::CheckButton() const { return ui_->checkButton; }
QTreeView* CMainDlg::ObjectList() const { return ui_->objectList; }
QMenu* CMainDlg::ContextMenu() const { return contextMenu_.data(); }

// --- Scans ---------------------------------------------------------------------------

void CMainDlg::StartScan() {
  const QByteArray text = QFile::encodeName(ui_->pathBox->text());
  if (text.isEmpty()) return;

  // Remembered before the folder is examined, so a folder without objects counts too.
  std::memset(AppSettings.ObjDataPath, 0, sizeof AppSettings.ObjDataPath);
  std::memcpy(AppSettings.ObjDataPath, text.constData(),
              std::min(size_t(text.size()), sizeof AppSettings.ObjDataPath - 1));

  // A text too long for a path leaves a pattern the search refuses: no match.
  const QByteArray pattern = text + kPathSeparator + "*.DAT";
  if (!HasFirstMatch(pattern.constData())) {
    ShowNotice(this, QStringLiteral("No object (*.DAT) files found."));
    return;
  }
  if (IsScanWorkerRunning()) {
    Prompts().Beep();
    return;
  }
  ClearObjectRows();
  scanning = true;
  ++scanGeneration;
  if (!StartScanWorker(scanGeneration, channel_, pattern.constData(), VerifyOptionsFromSettings())) scanning = false;
  OnIdleUpdate();
}

bool CMainDlg::event(QEvent* event) {
  if (event->type() == ScanResultEvent::EventType()) {
    auto* result = static_cast<ScanResultEvent*>(event);
    OnScanResult(result->generation, result->entry);
    return true;
  }
  if (event->type() == ScanDoneEvent::EventType()) {
    OnScanDone(static_cast<ScanDoneEvent*>(event)->generation);
    return true;
  }
  return QDialog::event(event);
}

// A closed dialog counts as gone: what was still on its way is dropped.
void CMainDlg::OnScanResult(int32_t generation, const ObjectEntry& entry) {
  channel_->ResultTaken();
  if (generation == scanGeneration && !closed_) AddObjectRow(entry);
}

void CMainDlg::OnScanDone(int32_t generation) {
  if (generation != scanGeneration || closed_) return;
  AutoSizeColumns();
  scanning = false;
  OnIdleUpdate();
}

void CMainDlg::OnIdleUpdate() {
  ui_->checkButton->setEnabled(!scanning && !ui_->pathBox->text().isEmpty());
}

void CMainDlg::OnBrowseFolder() {
  std::optional<QString> folder =
      Prompts().ChooseFolder(this, QStringLiteral("ObjData Folder Location"), QString());
  if (folder) ui_->pathBox->SetChosenFolder(*folder);
}

// --- The object list -----------------------------------------------------------------

void CMainDlg::InitObjectList() {
  model_ = new ObjectListModel(this);
  QTreeView* list = ui_->objectList;
  list->setModel(model_);
  list->viewport()->installEventFilter(this);

  QHeaderView* header = list->header();
  header->setSectionsMovable(false);
  header->setSectionsClickable(true);
  header->setHighlightSections(false);
  header->setStretchLastSection(false);
  header->setMinimumSectionSize(8);
  header->setSortIndicatorShown(false);
  for (int column = 0; column < ObjectListModel::kColumnCount - 1; ++column) {
    header->resizeSection(column, kInitialWidths[column]);
  }
  // The last column starts out filling the list.
  FitColumn(ObjectListModel::DetailsColumn);

  // The view's own fitting on a divider double click gives way to the list's rule.
  disconnect(header, &QHeaderView::sectionHandleDoubleClicked, list, nullptr);
  connect(header, &QHeaderView::sectionHandleDoubleClicked, this, &CMainDlg::FitColumn);
  connect(header, &QHeaderView::sectionClicked, this, &CMainDlg::SortObjectList);
}

void CMainDlg::AddObjectRow(const ObjectEntry& entry) { model_->Append(entry); }

void CMainDlg::ClearObjectRows() {
  if (model_ != nullptr) model_->Clear();
}

int CMainDlg::FindObjectRow(const ObjectEntry* entry) { return model_->Find(entry); }

void CMainDlg::RemoveObjectRow(const ObjectEntry* entry) { model_->Remove(entry); }

int CMainDlg::SelectedRow() const {
  const QModelIndexList rows = ui_->objectList->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.front().row();
}

ObjectEntry* CMainDlg::GetSelectedObject() {
  model_->CommitPending();
  const int row = SelectedRow();
  if (row < 0) {
    ShowNotice(this, QStringLiteral("No object selected."));
    return nullptr;
  }
  return model_->EntryAt(row);
}

bool CMainDlg::SelectObjectRow(int index) {
  if (index < 0 || index >= model_->Count()) return false;
  const QModelIndex cell = model_->index(index, 0);
  ui_->objectList->selectionModel()->setCurrentIndex(
      cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  ui_->objectList->scrollTo(cell, QAbstractItemView::EnsureVisible);
  return true;
}

void CMainDlg::SortObjectList(int column) {
  if (column == sortColumn) {
    sortDescending = !sortDescending;
  } else {
    sortDescending = false;
    sortColumn = column;
  }
  QHeaderView* header = ui_->objectList->header();
  header->setSortIndicatorShown(true);
  header->setSortIndicator(column, sortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
  model_->SortRows(column, sortDescending);
  if (const int row = SelectedRow(); row >= 0) {
    ui_->objectList->scrollTo(model_->index(row, 0), QAbstractItemView::EnsureVisible);
  }
}

int CMainDlg::CompareObjectRows(const ObjectEntry* a, const ObjectEntry* b) const {
  return ObjectListModel::CompareObjectRows(a, b, sortColumn, sortDescending);
}

int CMainDlg::CellWidth(int column) {
  QTreeView* list = ui_->objectList;
  const int widest = model_->WidestText(column, QFontMetricsF(list->font()));
  if (widest < 0) return -1;
  // The item view's room round a cell's text, on both sides.
  const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
  if (column == ObjectListModel::StatusColumn) {
    return std::max(list->sizeHintForIndex(model_->index(0, 0)).width(), kFlagSize + 2 * margin);
  }
  return widest + 2 * margin + 2;
}

void CMainDlg::FitColumn(int index) {
  if (index < 0 || index >= ObjectListModel::kColumnCount) return;
  QHeaderView* header = ui_->objectList->header();
  if (index < ObjectListModel::DetailsColumn) {
    const int width = CellWidth(index);
    if (width >= 0) header->resizeSection(index, width);
    return;
  }
  const int rest = ui_->objectList->viewport()->width() - header->sectionPosition(index);
  header->resizeSection(index, std::max(header->sectionSizeHint(index), rest));
}

void CMainDlg::AutoSizeColumns() {
  for (int column = 0; column < ObjectListModel::kColumnCount; ++column) FitColumn(column);
}

// --- Mouse, menu and drops -----------------------------------------------------------

bool CMainDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->objectList->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) {
      OnListDoubleClick(ui_->objectList->indexAt(mouse->position().toPoint()).row());
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CMainDlg::OnListDoubleClick(int row) {
  if (row == SelectedRow() || SelectObjectRow(row)) OnViewObject();
}

void CMainDlg::contextMenuEvent(QContextMenuEvent* event) {
  if (SelectedRow() < 0) {
    Prompts().Beep();
    event->accept();
    return;
  }
  // The keyboard's menu key names no point on the dialog: no menu.
  if (event->reason() == QContextMenuEvent::Keyboard || !rect().contains(mapFromGlobal(event->globalPos()))) {
    event->ignore();
    return;
  }
  event->accept();
  ShowContextMenu(event->globalPos());
}

void CMainDlg::ShowContextMenu(const QPoint& globalPos) {
  if (contextMenu_) contextMenu_->close();
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (const MenuItem& item : kContextMenu) {
    if (item.text == nullptr) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(QString::fromLatin1(item.text));
    connect(action, &QAction::triggered, this, item.command);
    if (item.command == &CMainDlg::OnViewObject) menu->setDefaultAction(action);
  }
  contextMenu_ = menu;
  menu->popup(globalPos);
}

void CMainDlg::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainDlg::dragMoveEvent(QDragMoveEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainDlg::dropEvent(QDropEvent* event) {
  if (scanning || !rect().contains(event->position().toPoint())) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  for (const QUrl& url : event->mimeData()->urls()) {
    if (!url.isLocalFile()) continue;
    const QByteArray path = QFile::encodeName(url.toLocalFile());
    // A path that does not fit a path buffer names no file the program can keep.
    if (size_t(path.size()) >= kMaxPath) continue;
    if (!AddDroppedFile(path.constData())) break;
  }
}

bool CMainDlg::AddDroppedFile(const char* path) {
  if (path == nullptr || *path == '\0') return true;
  WaitCursor wait;
  if (model_ == nullptr) return false;

  // Named as the scan names its files: the folder as the system resolves it.
  std::string resolved;
  uint32_t ignored = 0;
  if (!ResolvePath(path, resolved, ignored)) resolved = path;
  ObjectEntry entry;
  const VerifyOutcome outcome = VerifyObjectPath(resolved.c_str(), entry, VerifyOptionsFromSettings());
  if (outcome == VerifyOutcome::CannotOpen || outcome == VerifyOutcome::PathTooLong) return true;
  if (outcome != VerifyOutcome::Listed) {
    ShowFailure(this, QStringLiteral("Ignoring dropped file \"%1\".").arg(QString::fromLocal8Bit(entry.path)));
    return true;
  }
  for (int row = model_->Count() - 1; row >= 0; --row) {
    const ObjectEntry* old = model_->EntryAt(row);
    if (old != nullptr && SameFilePath(old->path, entry.path)) {
      RemoveObjectRow(old);
      break;
    }
  }
  AddObjectRow(entry);
  model_->CommitPending();
  return true;
}

// --- Closing ---------------------------------------------------------------------------

void CMainDlg::CloseDialog(int commandId) {
  if (closed_) return;
  closed_ = true;
  AppSettings.WindowPos = WindowRectOf(this);
  if (contextMenu_) contextMenu_->close();
  channel_->Close();
  ClearObjectRows();
  hide();
  emit Finished(commandId);
}

void CMainDlg::accept() { CloseDialog(kIdOk); }
void CMainDlg::reject() { CloseDialog(kIdCancel); }

void CMainDlg::closeEvent(QCloseEvent* event) {
  CloseDialog(kIdCancel);
  event->accept();
}
