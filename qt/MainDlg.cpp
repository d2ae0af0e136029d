#include "qt/MainDlg.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFontMetrics>
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QShortcut>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include "qt/AboutDlg.h"
#include "app/AppSettings.h"
#include "app/WindowSizing.h"
#include "qt/BrowseEdit.h"
#include "qt/RestoreWindowRect.h"
#include "qt/WaitCursor.h"
#include "qt/ImageViewDlg.h"
#include "qt/PropertiesDlg.h"
#include "qt/Artwork.h"
#include "qt/ObjectListModel.h"
#include "qt/ScanEvents.h"
#include "qt/CloneDlg.h"
#include "qt/FlagDelegate.h"
#include "qt/ParkObjectsDlg.h"
#include "platform/FolderSearch.h"
#include "platform/LocalText.h"
#include "ui_MainDlg.h"

namespace quarvel {

namespace {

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

}  // namespace

CMainDlg::CMainDlg(UserPrompts* prompts, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::MainDlg>()), ownPrompts_(this),
      prompts_(prompts != nullptr ? *prompts : ownPrompts_) {
  ui_->setupUi(this);
  // Register both event types on this thread, before any worker posts one.
  ScanResultEvent::EventType();
  ScanDoneEvent::EventType();
  MainWindowView& view = *this;
  ScanMailbox& mailbox = *this;
  controller_ = std::make_unique<MainWindowController>(view, prompts_, mailbox);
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

  setWindowTitle(QStringLiteral("Quarvel"));
  setWindowIcon(ProgramIcon());
  AddAboutEntry(this);

  ui_->pathBox->setText(QString::fromStdString(Utf8FromLocalText(
      std::string_view(AppSettings.ObjDataPath, strnlen(AppSettings.ObjDataPath, sizeof AppSettings.ObjDataPath)))));
  connect(ui_->pathBox, &QLineEdit::textChanged, this, &CMainDlg::OnIdleUpdate);
  connect(ui_->pathBox, &CBrowseEdit::browseRequested, this, [this] { controller_->OnBrowseFolder(); });
  connect(ui_->checkButton, &QPushButton::clicked, this, &CMainDlg::StartScan);
  ui_->subfoldersBox->setChecked(controller_->Subfolders());
  connect(ui_->subfoldersBox, &QCheckBox::toggled, this, [this](bool on) { controller_->SetSubfolders(on); });
  ui_->openParkButton->setText(QString::fromLatin1(kOpenParkText));
  ui_->openParkButton->setToolTip(QStringLiteral("Show what a saved game, scenario, track design or park needs (%1)")
                                      .arg(QString::fromLatin1(kOpenParkKey)));
  ui_->openParkButton->setFixedHeight(ui_->checkButton->height());
  connect(ui_->openParkButton, &QPushButton::clicked, this, [this] { controller_->OpenPark(); });
  auto* openPark = new QShortcut(QKeySequence(QString::fromLatin1(kOpenParkKey)), this);
  connect(openPark, &QShortcut::activated, this, [this] { controller_->OpenPark(); });
  ui_->pathBox->setToolTip(QStringLiteral("The folder to check; F4 or Alt+Down chooses one"));

  InitObjectList();
  // With nothing remembered, the window opens large enough for a typical row and some
  // twenty rows, centred; a remembered rectangle is used as it stands.
  resize(FirstRunSize());
  RestoreWindowRect(this, AppSettings.WindowPos);
  OnIdleUpdate();
  ui_->pathBox->setFocus();
}

QSize CMainDlg::FirstRunSize() {
  QTreeView* list = ui_->objectList;
  QHeaderView* header = list->header();
  layout()->activate();  // the list's size at the template's size
  ObjectListMeasures measures;
  const QFontMetricsF metrics(list->font());
  for (int column = 0; column < kObjectColumnCount; ++column) {
    measures.columns[size_t(column)].cell =
        column == StatusColumn ? FlagCellWidth() : TextCellWidth(int(std::ceil(metrics.horizontalAdvance(
                                                       QString::fromUtf8(TypicalRowText(column).data(),
                                                                         qsizetype(TypicalRowText(column).size()))))));
    measures.columns[size_t(column)].header = header->sectionSizeHint(column);
  }
  QStyleOptionViewItem item;
  item.initFrom(list);
  item.font = list->font();
  item.fontMetrics = QFontMetrics(list->font());
  item.features = QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay;
  item.decorationSize = list->iconSize();
  item.text = QStringLiteral("Xg");
  measures.rowHeight = list->style()->sizeFromContents(QStyle::CT_ItemViewItem, &item, QSize(), list).height();
  measures.headerHeight = header->sizeHint().height();
  measures.frame = list->frameWidth();
  measures.scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);

  const WindowSize first = FirstMainWindowSize({minimumWidth(), minimumHeight()}, {list->width(), list->height()},
                                               measures, ClientWorkArea(this));
  return QSize(first.width, first.height);
}

CMainDlg::~CMainDlg() {
  controller_->Scan().Close();
  // The model goes before the rows it shows.
  ui_->objectList->setModel(nullptr);
  delete model_;
  model_ = nullptr;
}

CBrowseEdit* CMainDlg::PathBox() const { return ui_->pathBox; }
QPushButton* CMainDlg::CheckButton() const { return ui_->checkButton; }
QCheckBox* CMainDlg::SubfoldersBox() const { return ui_->subfoldersBox; }
QPushButton* CMainDlg::OpenParkButton() const { return ui_->openParkButton; }
QTreeView* CMainDlg::ObjectList() const { return ui_->objectList; }
QMenu* CMainDlg::ContextMenu() const { return contextMenu_.data(); }

// --- Scans ---------------------------------------------------------------------------

void CMainDlg::StartScan() { controller_->StartScan(); }

bool CMainDlg::event(QEvent* event) {
  if (event->type() == ScanResultEvent::EventType()) {
    auto* result = static_cast<ScanResultEvent*>(event);
    controller_->OnScanResult(result->generation, result->entry);
    return true;
  }
  if (event->type() == ScanDoneEvent::EventType()) {
    const auto* done = static_cast<ScanDoneEvent*>(event);
    controller_->OnScanDone(done->generation, done->checkedFiles);
    return true;
  }
  return QDialog::event(event);
}

void CMainDlg::PostResult(int32_t generation, const ObjectEntry& entry) {
  QCoreApplication::postEvent(this, new ScanResultEvent(generation, entry));
}

void CMainDlg::PostDone(int32_t generation, uint32_t checkedFiles) {
  QCoreApplication::postEvent(this, new ScanDoneEvent(generation, checkedFiles));
}

void CMainDlg::OnIdleUpdate() { controller_->UpdateCheck(); }

std::string CMainDlg::PathText() const { return ui_->pathBox->text().toStdString(); }

void CMainDlg::SetPathText(const std::string& text) { ui_->pathBox->SetChosenFolder(QString::fromStdString(text)); }

void CMainDlg::EnableCheck(bool enabled) { ui_->checkButton->setEnabled(enabled); }

void CMainDlg::ShowScanStatus(const std::string& text) { ui_->statusLine->showMessage(QString::fromStdString(text)); }

QStatusBar* CMainDlg::StatusLine() const { return ui_->statusLine; }

SettingsRect CMainDlg::WindowRect() const { return WindowRectOf(this); }

// --- The object list -----------------------------------------------------------------

void CMainDlg::InitObjectList() {
  model_ = new ObjectListModel(controller_->Rows(), this);
  QTreeView* list = ui_->objectList;
  list->setModel(model_);
  list->setItemDelegateForColumn(StatusColumn, new CFlagDelegate(list));
  list->viewport()->installEventFilter(this);
  list->installEventFilter(this);

  QHeaderView* header = list->header();
  header->setSectionsMovable(false);
  header->setSectionsClickable(true);
  header->setHighlightSections(false);
  header->setStretchLastSection(false);
  header->setMinimumSectionSize(8);
  header->setSortIndicatorShown(false);
  for (int column = 0; column < kObjectColumnCount; ++column) {
    if (kObjectColumns[column].initialWidth >= 0) header->resizeSection(column, kObjectColumns[column].initialWidth);
  }
  // The last column starts out filling the list.
  FitColumn(DetailsColumn);

  // The view's own fitting on a divider double click gives way to the list's rule.
  disconnect(header, &QHeaderView::sectionHandleDoubleClicked, list, nullptr);
  connect(header, &QHeaderView::sectionHandleDoubleClicked, this, &CMainDlg::FitColumn);
  connect(header, &QHeaderView::sectionClicked, this, &CMainDlg::SortObjectList);
  // The last column fills the list whenever the list or another column changes width.
  connect(header, &QHeaderView::sectionResized, this, [this](int column) {
    if (column != DetailsColumn) FillLastColumn();
  });
}

void CMainDlg::AddObjectRow(const ObjectEntry& entry) { controller_->Rows().Append(entry); }

void CMainDlg::ClearObjectRows() { controller_->Rows().Clear(); }

int CMainDlg::FindObjectRow(const ObjectEntry* entry) { return controller_->Rows().Find(entry); }

void CMainDlg::RemoveObjectRow(const ObjectEntry* entry) { controller_->Rows().Remove(entry); }

int CMainDlg::SelectedRow() const {
  const QModelIndexList rows = ui_->objectList->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.front().row();
}

ObjectEntry* CMainDlg::GetSelectedObject() { return controller_->GetSelectedObject(); }

bool CMainDlg::SelectObjectRow(int index) {
  if (index < 0 || index >= model_->Count()) return false;
  const QModelIndex cell = model_->index(index, 0);
  ui_->objectList->selectionModel()->setCurrentIndex(
      cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  ui_->objectList->scrollTo(cell, QAbstractItemView::EnsureVisible);
  return true;
}

void CMainDlg::SortObjectList(int column) {
  controller_->SortObjectList(column);
  if (const int row = SelectedRow(); row >= 0) {
    ui_->objectList->scrollTo(model_->index(row, 0), QAbstractItemView::EnsureVisible);
  }
}

void CMainDlg::ScheduleProgress(std::chrono::milliseconds delay) {
  QTimer::singleShot(delay, this, [this] { controller_->OnProgressDue(); });
}

void CMainDlg::ShowSortArrows() {
  // The header shows one arrow, on the sort column.
  const ObjectRows& rows = controller_->Rows();
  QHeaderView* header = ui_->objectList->header();
  header->setSortIndicatorShown(rows.SortColumn() >= 0);
  header->setSortIndicator(rows.SortColumn(), rows.ArrowOf(rows.SortColumn()) == SortArrow::Down
                                                  ? Qt::DescendingOrder
                                                  : Qt::AscendingOrder);
}

// The item view's room round a cell's text, on both sides.
int CMainDlg::CellMargin() const {
  QTreeView* list = ui_->objectList;
  return list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
}

int CMainDlg::TextCellWidth(int textWidth) const { return textWidth + 2 * CellMargin() + 2; }

int CMainDlg::FlagCellWidth() const { return kFlagSize + 2 * CellMargin(); }

int CMainDlg::CellWidth(int column) {
  QTreeView* list = ui_->objectList;
  const int widest = model_->WidestText(column, QFontMetricsF(list->font()));
  if (widest < 0) return -1;
  if (column == StatusColumn) return std::max(list->sizeHintForIndex(model_->index(0, 0)).width(), FlagCellWidth());
  return TextCellWidth(widest);
}

void CMainDlg::FitColumn(int index) {
  if (index < 0 || index >= kObjectColumnCount) return;
  QHeaderView* header = ui_->objectList->header();
  if (index < DetailsColumn) {
    const int width = CellWidth(index);
    if (width >= 0) header->resizeSection(index, width);
    return;
  }
  // The last column is never narrower than its widest text (or its header) from now on,
  // and takes whatever the list has left beyond that.
  lastColumnLeast_ = std::max(header->sectionSizeHint(index), CellWidth(index));
  FillLastColumn();
}

void CMainDlg::FillLastColumn() {
  QTreeView* list = ui_->objectList;
  QHeaderView* header = list->header();
  const int width =
      LastColumnWidth(list->viewport()->width(), header->sectionPosition(DetailsColumn), lastColumnLeast_);
  if (width != header->sectionSize(DetailsColumn)) header->resizeSection(DetailsColumn, width);
}

void CMainDlg::AutoSizeColumns() {
  for (int column = 0; column < kObjectColumnCount; ++column) FitColumn(column);
}

// --- Mouse, menu and drops -----------------------------------------------------------

bool CMainDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->objectList && event->type() == QEvent::KeyPress && OnListKey(static_cast<QKeyEvent*>(event)))
    return true;
  if (watched == ui_->objectList->viewport() && event->type() == QEvent::Resize) FillLastColumn();
  if (watched == ui_->objectList->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) {
      controller_->OnDoubleClick(ui_->objectList->indexAt(mouse->position().toPoint()).row());
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

bool CMainDlg::OnListKey(QKeyEvent* key) {
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
  if (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier) {
    if (controller_->OnContextMenu(MainWindowController::ContextMenuRequest::Keyboard) ==
        MainWindowController::ContextMenuAnswer::ShowAtRow)
      ShowContextMenuAtRow();
    return true;
  }
  if (key->key() == Qt::Key_Delete && modifiers == Qt::NoModifier) {
    OnDeleteObject();
    return true;
  }
  // Type-ahead: printable text without Control or Alt (a blank only inside a search).
  const QString text = key->text();
  if (text.isEmpty() || (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) return false;
  for (const QChar c : text)
    if (!c.isPrint()) return false;
  const bool continued = !typed_.isEmpty() && typedAt_.isValid() &&
                         typedAt_.elapsed() < QApplication::keyboardInputInterval();
  if (text == QStringLiteral(" ") && !continued) return false;
  typed_ = continued ? typed_ + text : text;
  typedAt_.start();
  controller_->TypeAhead(typed_.toStdString(), continued);
  return true;
}

void CMainDlg::contextMenuEvent(QContextMenuEvent* event) {
  using Request = MainWindowController::ContextMenuRequest;
  const Request request = event->reason() == QContextMenuEvent::Keyboard ? Request::Keyboard
                          : rect().contains(mapFromGlobal(event->globalPos())) ? Request::AtPoint
                                                                               : Request::Outside;
  switch (controller_->OnContextMenu(request)) {
    case MainWindowController::ContextMenuAnswer::Beep: event->accept(); return;
    case MainWindowController::ContextMenuAnswer::NotHere: event->ignore(); return;
    case MainWindowController::ContextMenuAnswer::Show:
      event->accept();
      ShowContextMenu(event->globalPos());
      return;
    case MainWindowController::ContextMenuAnswer::ShowAtRow:
      event->accept();
      ShowContextMenuAtRow();
      return;
  }
}

void CMainDlg::ShowContextMenuAtRow() {
  QTreeView* list = ui_->objectList;
  const int row = SelectedRow();
  if (row < 0) return;
  const QModelIndex file = model_->index(row, FileColumn);
  list->scrollTo(file, QAbstractItemView::EnsureVisible);
  // Below the selected row's file name, as a right click there would show it.
  QRect cell = list->visualRect(file);
  cell = cell.intersected(list->viewport()->rect());
  ShowContextMenu(list->viewport()->mapToGlobal(QPoint(cell.left() + cell.height() / 2, cell.bottom())));
}

void CMainDlg::ShowContextMenu(const QPoint& globalPos) {
  if (contextMenu_) contextMenu_->close();
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (const ContextMenuItem& item : kContextMenu) {
    if (item.text == nullptr) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(QString::fromLatin1(item.text));
    if (item.key != nullptr) {
      // Shown in the menu; the list handles the key itself.
      action->setShortcut(QKeySequence(QString::fromLatin1(item.key)));
      action->setShortcutContext(Qt::WidgetShortcut);
      action->setShortcutVisibleInContextMenu(true);
    }
    const RowCommand command = item.command;
    connect(action, &QAction::triggered, this, [this, command] { controller_->RunCommand(command); });
    if (command == kDefaultRowCommand) menu->setDefaultAction(action);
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
  if (!controller_->AcceptsDrop(rect().contains(event->position().toPoint()))) {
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
  return controller_->AddDroppedFile(path);
}

// --- The row commands' dialogs ----------------------------------------------------------

void CMainDlg::OpenImageViewer(const ObjectEntry& entry) { RunImageViewer(entry, prompts_, this); }

void CMainDlg::OpenProperties(const ObjectEntry& entry) { ShowObjectProperties(entry, this); }

bool CMainDlg::OpenCloneDialog(const ObjectEntry& entry, std::string& writtenPath) {
  CCloneDlg dialog(entry, prompts_, this);
  // The program's own boxes belong to the clone dialog while it is open.
  ownPrompts_.SetOwner(&dialog);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  ownPrompts_.SetOwner(this);
  if (accepted) writtenPath = dialog.WrittenPath();
  return accepted;
}

bool CMainDlg::OpenParkObjects(ParkObjectsFlow& flow) {
  CParkObjectsDlg dialog(flow, this);
  ownPrompts_.SetOwner(&dialog);
  dialog.exec();
  ownPrompts_.SetOwner(this);
  return true;
}

// --- Closing ---------------------------------------------------------------------------

void CMainDlg::CloseDialog(int commandId) {
  if (!controller_->Close(commandId)) return;
  if (contextMenu_) contextMenu_->close();
  hide();
  emit Finished(commandId);
}

void CMainDlg::accept() { CloseDialog(kIdOk); }
void CMainDlg::reject() { CloseDialog(kIdCancel); }

void CMainDlg::closeEvent(QCloseEvent* event) {
  CloseDialog(kIdCancel);
  event->accept();
}

}  // namespace quarvel
