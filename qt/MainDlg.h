#pragma once
// The main dialog: the path box, the Check button and the object list, drawn with Qt. Its
// rules are MainWindowController's; the dialog turns widgets and events into its calls.
#include <chrono>
#include <cstdint>
#include <memory>

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include "app/MainWindow.h"
#include "qt/QtPrompts.h"

namespace Ui {
class MainDlg;
}

class QCheckBox;
class QKeyEvent;
class QMenu;
class QPushButton;
class QStatusBar;
class QTreeView;

namespace quarvel {

class CBrowseEdit;
class ObjectListModel;

class CMainDlg : public QDialog, private MainWindowView, private ScanMailbox {
  Q_OBJECT

public:
  // Builds the dialog (hidden) and sets it up: size and placement, caption, icon, path box
  // filled from AppSettings.ObjDataPath, the empty object list. No scan starts by itself.
  // Messages, questions and beeps go to `prompts` (the Qt ones when null).
  explicit CMainDlg(UserPrompts* prompts = nullptr, QWidget* parent = nullptr);
  ~CMainDlg() override;

  MainWindowController& Controller() { return *controller_; }

  // The Check command (MainWindowController::StartScan).
  void StartScan();

  // The object list.
  void InitObjectList();
  void AddObjectRow(const ObjectEntry& entry);
  void ClearObjectRows();
  int FindObjectRow(const ObjectEntry* entry);
  void RemoveObjectRow(const ObjectEntry* entry);
  ObjectEntry* GetSelectedObject();
  bool SelectObjectRow(int index);
  void SortObjectList(int column);
  // Columns 0 to 6 take the width of their widest cell; the last fills what remains of
  // the list, but is never narrower than its widest text or its header (LastColumnWidth).
  void AutoSizeColumns();
  void FitColumn(int index);
  // The last column takes what the list has left (also whenever the list is resized).
  void FillLastColumn();

  // A dropped file, under the wait cursor (MainWindowController::AddDroppedFile).
  bool AddDroppedFile(const char* path);

  // Enables Check exactly when no scan is running and the path box holds text.
  void OnIdleUpdate();

  // The row commands.
  void OnViewObject() { controller_->RunCommand(RowCommand::View); }
  void OnObjectProperties() { controller_->RunCommand(RowCommand::Properties); }
  void OnRemoveObject() { controller_->RunCommand(RowCommand::Remove); }
  void OnArchiveObject() { controller_->RunCommand(RowCommand::Archive); }
  void OnCloneObject() { controller_->RunCommand(RowCommand::Clone); }
  void OnDeleteObject() { controller_->RunCommand(RowCommand::Delete); }

  // Close: stores the window's rectangle, frees the rows, hides the dialog, tells a
  // running worker that the window is gone and reports `commandId` through Finished().
  void CloseDialog(int commandId);

  // State, for the program and its tests.
  int32_t ScanGeneration() const { return controller_->Scan().Generation(); }
  bool IsScanning() const { return controller_->Scan().IsScanning(); }
  int32_t SortColumn() const { return controller_->Rows().SortColumn(); }
  bool SortDescending() const { return controller_->Rows().SortDescending(); }
  CBrowseEdit* PathBox() const;
  QPushButton* CheckButton() const;
  QCheckBox* SubfoldersBox() const;
  // "Open Park..." (Ctrl+O): MainWindowController::OpenPark.
  QPushButton* OpenParkButton() const;
  QTreeView* ObjectList() const;
  // The status line under the list: what the last scan found.
  QStatusBar* StatusLine() const;
  ObjectListModel* Model() const { return model_; }
  // The context menu while it is open.
  QMenu* ContextMenu() const;
  int SelectedRow() const override;

signals:
  // The dialog has closed with this command identifier.
  void Finished(int commandId);

protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

public slots:
  void accept() override;
  void reject() override;

private:
  // MainWindowView
  bool SelectRow(int index) override { return SelectObjectRow(index); }
  std::string PathText() const override;
  void SetPathText(const std::string& text) override;
  void EnableCheck(bool enabled) override;
  void FitColumns() override { AutoSizeColumns(); }
  void ShowScanStatus(const std::string& text) override;
  void ShowSortArrows() override;
  void ScheduleProgress(std::chrono::milliseconds delay) override;
  void OpenImageViewer(const ObjectEntry& entry) override;
  void OpenProperties(const ObjectEntry& entry) override;
  bool OpenCloneDialog(const ObjectEntry& entry, std::string& writtenPath) override;
  bool OpenParkObjects(ParkObjectsFlow& flow) override;
  SettingsRect WindowRect() const override;
  // ScanMailbox, on the worker's thread.
  void PostResult(int32_t generation, const ObjectEntry& entry) override;
  void PostDone(int32_t generation, uint32_t checkedFiles) override;

  void ShowContextMenu(const QPoint& globalPos);
  // The menu asked for from the keyboard, at the selected row.
  void ShowContextMenuAtRow();
  // The list's keys: Shift+F10 for the menu, Delete, and type-ahead on the File column.
  bool OnListKey(QKeyEvent* key);
  // The window's size with nothing remembered (FirstMainWindowSize), measured at the
  // template's size.
  QSize FirstRunSize();
  int CellMargin() const;
  int TextCellWidth(int textWidth) const;
  int FlagCellWidth() const;
  // The width a column's widest cell needs; -1 without rows.
  int CellWidth(int column);

  std::unique_ptr<Ui::MainDlg> ui_;
  QtPrompts ownPrompts_;
  UserPrompts& prompts_;
  std::unique_ptr<MainWindowController> controller_;
  ObjectListModel* model_ = nullptr;
  QPointer<QMenu> contextMenu_;
  // The least width of the last column: its widest text at the last fit, or its header.
  int lastColumnLeast_ = 0;
  // What was typed into the list, and when the last character came.
  QString typed_;
  QElapsedTimer typedAt_;
};

}  // namespace quarvel
