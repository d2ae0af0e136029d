#pragma once
// The main dialog: the path box, the Check button and the object list. It starts scans,
// hosts the list, accepts dropped files and offers the row commands in a context menu.
#include <cstdint>
#include <memory>

#include <QDialog>
#include <QPointer>

#include "objfile/Verify.h"

class CBrowseEdit;
class ObjectListModel;
class ScanChannel;
class QMenu;
class QPushButton;
class QTreeView;
namespace Ui {
class MainDlg;
}

// The identifiers of the dialog's closing commands; the program exits with the one that
// closed the dialog.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

class CMainDlg : public QDialog {
  Q_OBJECT

public:
  // Builds the dialog (hidden) and sets it up: size and placement, caption, icon, path box
  // filled from AppSettings.ObjDataPath, the empty object list. No scan starts by itself.
  explicit CMainDlg(QWidget* parent = nullptr);
  ~CMainDlg() override;

  // The Check command: remembers the path box's text as AppSettings.ObjDataPath and, when
  // the folder holds a *.DAT file and no worker runs, clears the list and starts a scan
  // of the next generation. No match: "No object (*.DAT) files found."; a worker still
  // running: a beep. An empty path box does nothing.
  void StartScan();

  // The object list (every other part of the program reaches the rows only through these).
  void InitObjectList();
  void AddObjectRow(const ObjectEntry& entry);
  void ClearObjectRows();
  int FindObjectRow(const ObjectEntry* entry);
  void RemoveObjectRow(const ObjectEntry* entry);
  // The selected row's record, or null after telling the user "No object selected.".
  // Borrowed for one command.
  ObjectEntry* GetSelectedObject();
  // Selects and focuses the row and scrolls it into view; false for no such row.
  bool SelectObjectRow(int index);
  // Sorts by a column: the same column again flips the direction, a new one starts
  // ascending. The header shows the arrow on the sort column only.
  void SortObjectList(int column);
  int CompareObjectRows(const ObjectEntry* a, const ObjectEntry* b) const;
  // Columns 0 to 6 take the width of their widest cell; the last takes its header's
  // width or fills what remains of the list, whichever is more.
  void AutoSizeColumns();
  void FitColumn(int index);

  // Checks a dropped file and lists it, replacing the row of the same file (the same full
  // path as the file system tells names apart). A file the check refuses is reported
  // ("Ignoring dropped file \"%s\"."); one that cannot be opened is skipped silently.
  // False when no further dropped file should be handled.
  bool AddDroppedFile(const char* path);

  // Enables Check exactly when no scan is running and the path box holds text.
  void OnIdleUpdate();

  // The row commands, one place each.
  void OnViewObject();
  void OnObjectProperties();
  void OnRemoveObject();
  void OnArchiveObject();
  void OnCloneObject();
  void OnDeleteObject();

  // Close: stores the window's rectangle, frees the rows, hides the dialog, tells a
  // running worker that the window is gone and reports `commandId` through finished().
  void CloseDialog(int commandId);

  // State, for the program and its tests.
  int32_t ScanGeneration() const { return scanGeneration; }
  bool IsScanning() const { return scanning; }
  int32_t SortColumn() const { return sortColumn; }
  bool SortDescending() const { return sortDescending; }
  CBrowseEdit* PathBox() const;
  QPushButton* CheckButton() const;
  QTreeView* ObjectList() const;
  ObjectListModel* Model() const { return model_; }
  // The context menu while it is open.
  QMenu* ContextMenu() const;
  int SelectedRow() const;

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
  void OnScanResult(int32_t generation, const ObjectEntry& entry);
  void OnScanDone(int32_t generation);
  void OnListDoubleClick(int row);
  void OnBrowseFolder();
  void ShowContextMenu(const QPoint& globalPos);
  int CellWidth(int column);

  std::unique_ptr<Ui::MainDlg> ui_;
  ObjectListModel* model_ = nullptr;
  std::shared_ptr<ScanChannel> channel_;
  QPointer<QMenu> contextMenu_;
  bool closed_ = false;

  int32_t scanGeneration = 0;
  bool scanning = false;
  int32_t sortColumn = -1;
  bool sortDescending = true;
};
