#pragma once
// The main window's rules, whatever toolkit draws it: the Check command and the scan
// session, the object list's rows and sort order, the row commands with their context
// menu, double clicks, dropped files, the browse button and closing.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/AppSettings.h"
#include "app/ObjectRows.h"
#include "app/ParkObjectsFlow.h"
#include "app/ScanSession.h"
#include "app/UserPrompts.h"

namespace quarvel {

// The identifiers of the window's closing commands; the program exits with the one that
// closed it.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

// The commands on a row.
enum class RowCommand { View, Properties, Remove, Archive, Clone, Delete };

// The row's context menu, in order; a null text is a separator. "View..." is its default.
// `key` names the key that runs the command where the list has the focus (null: none),
// for menus that show it: Delete runs the Delete command.
struct ContextMenuItem {
  const char* text;
  RowCommand command;
  const char* key = nullptr;
};
extern const ContextMenuItem kContextMenu[7];
constexpr RowCommand kDefaultRowCommand = RowCommand::View;

// The "Open Park..." command: its button's text, its key (Ctrl+O), the file picker's
// title and the files it offers: saved games, scenarios, track designs and OpenRCT2
// parks (*.sv6, *.sc6, *.td6, *.park, letter case ignored).
constexpr const char* kOpenParkText = "Open &Park...";
constexpr const char* kOpenParkKey = "Ctrl+O";
constexpr const char* kOpenParkTitle = "Open Park";
const FileFilter& ParkFileFilter();

// The status line while a scan runs: "Checking the folder..." before the first row,
// then "Checking the folder: 1,234 objects listed so far...". It is updated with the
// first row and then at most every kScanProgressInterval, rows that come in between
// counted at the end of that interval.
std::string ScanProgressText(uint32_t listed);
constexpr std::chrono::milliseconds kScanProgressInterval{100};

// What the command line asks the window to open, once it is shown: a folder (UTF-8) or
// a file (a park, say; the system's 8-bit text); both empty for nothing.
struct StartArguments {
  std::string folder;
  std::string file;
};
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
  // The status line under the list: what the last scan found (ScanStatusText), what a
  // running scan has listed so far (ScanProgressText), what a row command did.
  virtual void ShowScanStatus(const std::string& text) = 0;
  // Calls MainWindowController::OnProgressDue once, `delay` from now (a timer of the
  // window's thread).
  virtual void ScheduleProgress(std::chrono::milliseconds delay) = 0;
  // The header arrows follow the rows' sort state (ObjectRows::ArrowOf).
  virtual void ShowSortArrows() = 0;
  // The dialogs of the row commands, modal over the window.
  virtual void OpenImageViewer(const ObjectEntry& entry) = 0;
  virtual void OpenProperties(const ObjectEntry& entry) = 0;
  // True when the clone dialog ended with OK; `writtenPath` is then the copy's path
  // (CloneDialogFlow::WrittenPath).
  virtual bool OpenCloneDialog(const ObjectEntry& entry, std::string& writtenPath) = 0;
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
  // What the command line names, once the window is shown: a folder is checked
  // (CheckFolder); a file is opened as a park (OpenParkFile) over the folder checked last
  // (AppSettings.ObjDataPath), which is checked first: the dialog opens when that scan
  // ends, or at once when none can start. The file never becomes the folder.
  void Start(const StartArguments& start);
  // Check is enabled exactly when no scan runs and the path box holds text.
  void UpdateCheck();
  // The "Subfolders" check box beside Check: whether Check takes in the folder's
  // subfolders, at any depth (AppSettings.Subfolders, remembered in the settings file).
  // A change counts from the next Check on.
  bool Subfolders() const { return AppSettings.Subfolders; }
  void SetSubfolders(bool on) { AppSettings.Subfolders = on; }
  // What the mailbox delivered, on the window thread. While a scan runs the status line
  // counts its rows (ScanProgressText). At its end the rows are sorted by the column
  // sorted last, so that the header's arrow is true, the status line tells what the scan
  // found, a clone made just before is selected and shown, and a file waiting for the
  // scan (Start) is opened.
  void OnScanResult(int32_t generation, const ObjectEntry& entry);
  void OnScanDone(int32_t generation, uint32_t checkedFiles);
  // The view's timer asked for by ScheduleProgress: the status line counts the rows now.
  void OnProgressDue();
  // The clock of the status line's updates during a scan (tests give their own).
  void SetProgressClock(std::function<std::chrono::steady_clock::time_point()> clock) {
    clock_ = std::move(clock);
  }

  // The selected row's record, or null after telling the user "No object selected.".
  // Borrowed for one command.
  ObjectEntry* GetSelectedObject();
  // Runs a command on the selected row (each takes the record itself). After Remove,
  // Delete and Archive the status line says what was done ("Removed X.DAT from the list;
  // the file stays.", "Deleted <path>.", "Archived X.DAT into <the archive's full path>.")
  // and counts the rows left; the row that took the place of the one that went is
  // selected. A clone that ends with OK checks the folder again.
  void RunCommand(RowCommand command);

  // The "Open Park..." command: a file picker over ParkFileFilter, opening at the folder
  // checked last, then OpenParkFile with the chosen file.
  void OpenPark();
  // Opens the Park Objects dialog for a file (the system's 8-bit path) read as a saved
  // game, scenario, track design or OpenRCT2 park, over the rows of the folder checked
  // last. A file that cannot be read as one is reported: "The file \"%s\" cannot be
  // read: ...", or "\"%s\" is not a saved game, scenario, track design or park." True
  // when the dialog was shown.
  bool OpenParkFile(const char* path);

  // Type-ahead on the File column: `typed` (UTF-8) is what was typed; `continued` when it
  // adds to the text typed just before (the toolkit's keyboard search interval). The
  // search starts at the selected row for a continued text, after it for a new one
  // (so the same letter again goes on to the next file), and wraps round. Selects and
  // shows the row found; returns it, or -1 (nothing changes).
  int TypeAhead(std::string_view typed, bool continued);

  // A header click: sorts and moves the arrow.
  void SortObjectList(int column);

  // A request for the context menu: at a point in the window's client area (a right
  // click), at a point outside it, or from the keyboard (the menu key, Shift+F10). With
  // no selected row: a beep. The keyboard's menu shows at the selected row.
  enum class ContextMenuRequest { AtPoint, Outside, Keyboard };
  enum class ContextMenuAnswer { Beep, NotHere, Show, ShowAtRow };
  ContextMenuAnswer OnContextMenu(ContextMenuRequest request);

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

  // The path box's browse button (or its keys): the folder picker, opening at the folder
  // the path box names, its choice into the path box.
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
  // After a command took away the selected `row`: the row now in its place (or the last)
  // selected, and the status line says `done`, then counts the rows.
  void ShowRowsChanged(const std::string& done, int row);

  MainWindowView& view_;
  UserPrompts& prompts_;
  ObjectRows rows_;
  ScanSession scan_;
  bool closed_ = false;
  int exitCode_ = 0;
  ParkObjectsFlow* parkFlow_ = nullptr;
  std::function<std::chrono::steady_clock::time_point()> clock_ = [] { return std::chrono::steady_clock::now(); };
  std::chrono::steady_clock::time_point lastProgress_{};
  bool progressShown_ = false;
  bool progressScheduled_ = false;
  // A clone's path, selected when the scan after it ends; a file waiting for a scan.
  std::string selectAfterScan_;
  std::string openAfterScan_;
};

}  // namespace quarvel
