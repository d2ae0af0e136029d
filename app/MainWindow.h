#pragma once
// The main window's rules, whatever toolkit draws it: the Check command and the scan
// session, the object list's rows and sort order, the row commands with their context
// menu, double clicks, dropped files, the browse button and closing.
#include <cstdint>
#include <string>

#include "app/AppSettings.h"
#include "app/ObjectRows.h"
#include "app/ParkObjectsFlow.h"
#include "app/ScanSession.h"

namespace quarvel {

class UserPrompts;

// The identifiers of the window's closing commands; the program exits with the one that
// closed it.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

// The commands on a row.
enum class RowCommand { View, Properties, Remove, Archive, Clone, Delete };

// The row's context menu, in order; a null text is a separator. "View..." is its default.
struct ContextMenuItem {
  const char* text;
  RowCommand command;
};
extern const ContextMenuItem kContextMenu[7];
constexpr RowCommand kDefaultRowCommand = RowCommand::View;

// What the controller asks of the window that shows it (the front end).
class MainWindowView {
public:
  virtual ~MainWindowView() = default;
  // The selected row, or -1.
  virtual int SelectedRow() const = 0;
  // Selects and focuses the row and scrolls it into view; false for no such row.
  virtual bool SelectRow(int index) = 0;
  // The path box's text (UTF-8), and a new text for it.
  virtual std::string PathText() const = 0;
  virtual void SetPathText(const std::string& text) = 0;
  virtual void EnableCheck(bool enabled) = 0;
  // Fits every column to its cells (the end of a scan).
  virtual void FitColumns() = 0;
  // The status line under the list: what the last scan found (ScanStatusText), or
  // nothing while a scan runs.
  virtual void ShowScanStatus(const std::string& text) = 0;
  // The header arrows follow the rows' sort state (ObjectRows::ArrowOf).
  virtual void ShowSortArrows() = 0;
  // The dialogs of the row commands, modal over the window.
  virtual void OpenImageViewer(const ObjectEntry& entry) = 0;
  virtual void OpenProperties(const ObjectEntry& entry) = 0;
  // True when the clone dialog ended with OK.
  virtual bool OpenCloneDialog(const ObjectEntry& entry) = 0;
  // The Park Objects dialog over `flow`, modal; returns when it is closed. False when this
  // front end has no such dialog (the dropped file is then ignored as any other).
  virtual bool OpenParkObjects(ParkObjectsFlow& /*flow*/) { return false; }
  // The window's rectangle, as RestoreWindowRect takes it back.
  virtual SettingsRect WindowRect() const = 0;
};

class MainWindowController : private ParkObjectsHost {
public:
  MainWindowController(MainWindowView& view, UserPrompts& prompts, ScanMailbox& mailbox);
  MainWindowController(const MainWindowController&) = delete;
  MainWindowController& operator=(const MainWindowController&) = delete;

  ObjectRows& Rows() { return rows_; }
  ScanSession& Scan() { return scan_; }
  UserPrompts& Prompts() { return prompts_; }

  // The Check command over the path box's text, with the options of AppSettings; the
  // status line is cleared when a scan starts. True when one started.
  bool StartScan();
  // A folder (UTF-8; the one the command line names, or the folder scanned last, checked
  // again): put into the path box and checked at once. An empty text changes nothing.
  bool CheckFolder(const std::string& folder);
  // Check is enabled exactly when no scan runs and the path box holds text.
  void UpdateCheck();
  // The "Subfolders" check box beside Check: whether Check takes in the folder's
  // subfolders, at any depth (AppSettings.Subfolders, remembered in the settings file).
  // A change counts from the next Check on.
  bool Subfolders() const { return AppSettings.Subfolders; }
  void SetSubfolders(bool on) { AppSettings.Subfolders = on; }
  // What the mailbox delivered, on the window thread.
  void OnScanResult(int32_t generation, const ObjectEntry& entry);
  void OnScanDone(int32_t generation, uint32_t checkedFiles);

  // The selected row's record, or null after telling the user "No object selected.".
  // Borrowed for one command.
  ObjectEntry* GetSelectedObject();
  // Runs a command on the selected row (each takes the record itself).
  void RunCommand(RowCommand command);

  // A header click: sorts and moves the arrow.
  void SortObjectList(int column);

  // A request for the context menu. `atPoint` is false for the keyboard's menu key and
  // for a point outside the window's client area.
  enum class ContextMenuAnswer { Beep, NotHere, Show };
  ContextMenuAnswer OnContextMenu(bool atPoint);

  // A double click on the list at `row` (-1 where no row was hit).
  void OnDoubleClick(int row);

  // Whether a drop at a point in (`inside`) or outside the client area is taken.
  bool AcceptsDrop(bool inside) const;
  // A dropped file (the system's 8-bit path). A saved game, scenario, track design or
  // OpenRCT2 park, told by its content (ReadParkFile), opens the Park Objects dialog
  // over the rows of the folder last scanned; one of those kinds that cannot be read is
  // reported ("The dropped file \"%s\" cannot be read: ..."). Any other file is checked as
  // an object file (CheckObjectFilePath: a .parkobj or .json file as OpenRCT2's own) and
  // listed, replacing the row of the same file. A file the check
  // refuses is reported ("Ignoring dropped file \"%s\"."); one that cannot be opened is
  // skipped silently. False when no further dropped file should be handled.
  bool AddDroppedFile(const char* path);
  // The Park Objects dialog's flow while it is open, else null.
  ParkObjectsFlow* OpenParkFlow() const { return parkFlow_; }

  // The path box's browse button: the folder picker, its choice into the path box.
  void OnBrowseFolder();

  // Close with `commandId`: stores the window's rectangle, frees the rows, tells a
  // running worker that the window is gone. False when the window was closed already.
  bool Close(int commandId);
  bool IsClosed() const { return closed_; }
  int ExitCode() const { return exitCode_; }

private:
  // ParkObjectsHost
  std::string ScannedFolder() const override { return scan_.ScannedFolder(); }
  bool IsScanning() const override { return scan_.IsScanning(); }
  ObjectRows& ListedRows() override { return rows_; }
  bool RescanFolder() override;

  // Opens the Park Objects dialog for a file read as a park; true when it was shown.
  bool ShowParkObjects(const char* path, ParkFile park);

  MainWindowView& view_;
  UserPrompts& prompts_;
  ObjectRows rows_;
  ScanSession scan_;
  bool closed_ = false;
  int exitCode_ = 0;
  ParkObjectsFlow* parkFlow_ = nullptr;
};

}  // namespace quarvel
