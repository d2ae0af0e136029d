#pragma once
// The main dialog: the path box, the Check button and the object list, a modeless dialog
// from template 129. Its rules are MainWindowController's; the dialog turns window
// messages into its calls and shows what it answers.
#include "win32/WinApi.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "app/MainWindow.h"
#include "app/WindowSizing.h"
#include "win32/BrowseEdit.h"
#include "win32/DialogBase.h"
#include "win32/DialogResize.h"
#include "win32/ObjectListView.h"
#include "win32/Win32Prompts.h"

namespace quarvel {

// The scan worker's messages, posted to the dialog through the application layer's
// channel. UWM_SCANRESULT: wParam the generation, lParam a heap copy of the entry, which
// the dialog frees. UWM_SCANDONE: lParam the generation, wParam the number of files checked.
constexpr UINT UWM_SCANDONE = WM_USER + 2;
constexpr UINT UWM_SCANRESULT = WM_USER + 3;
// Fits a column once the list has handled a divider's double click: wParam the column.
constexpr UINT UWM_FITCOLUMN = WM_USER + 5;

class CMainDlg final : public CDialogBase, private MainWindowView, private ScanMailbox {
public:
  // Messages, questions and beeps go to `prompts` (the Windows ones when null).
  explicit CMainDlg(UserPrompts* prompts = nullptr);
  // Destroys the window if it is still there (without storing its rectangle).
  ~CMainDlg() override;
  CMainDlg(const CMainDlg&) = delete;
  CMainDlg& operator=(const CMainDlg&) = delete;

  // Creates the dialog, hidden, from template 129 with no parent and sets it up: size
  // and place, caption, icons, "About..." in the window menu, the path box filled from
  // AppSettings.ObjDataPath, the empty object list. No scan starts by itself. False when
  // the dialog cannot be created.
  bool Create(HINSTANCE instance);

  // Runs once the window has been destroyed by its close command, with that command.
  void SetClosedHandler(std::function<void(int commandId)> handler) { closed_ = std::move(handler); }

  // The message loop's part: the window's keys (F1 About, Ctrl+O Open Park), the dialog
  // keyboard for the modeless dialog (Tab, Enter for Check, Escape), and the idle-time
  // update of Check.
  bool PreTranslateMessage(MSG& message);
  void OnIdleUpdate() { controller_->UpdateCheck(); }

  MainWindowController& Controller() { return *controller_; }

  // The Check command (MainWindowController::StartScan).
  void StartScan() { controller_->StartScan(); }

  // The object list.
  void AddObjectRow(const ObjectEntry& entry) { controller_->Rows().Append(entry); }
  void ClearObjectRows() { controller_->Rows().Clear(); }
  int FindObjectRow(const ObjectEntry* entry) { return controller_->Rows().Find(entry); }
  void RemoveObjectRow(const ObjectEntry* entry) { controller_->Rows().Remove(entry); }
  ObjectEntry* GetSelectedObject() { return controller_->GetSelectedObject(); }
  bool SelectObjectRow(int index) { return list_.SelectRow(index); }
  void SortObjectList(int column);
  void AutoSizeColumns() { list_.FitColumns(); }
  void FitColumn(int index) { list_.FitColumn(index); }

  // A dropped file, under the wait cursor (MainWindowController::AddDroppedFile).
  bool AddDroppedFile(const char* path);

  // Close with `commandId`: stores the window's rectangle, frees the rows, tells a
  // running worker that the window is gone and destroys the window.
  void CloseDialog(int commandId);

  // State, for the program and its tests.
  int32_t ScanGeneration() const { return controller_->Scan().Generation(); }
  bool IsScanning() const { return controller_->Scan().IsScanning(); }
  HWND PathBox() const { return Item(kPathBoxId); }
  HWND CheckButton() const { return Item(kCheckId); }
  HWND SubfoldersBox() const { return Item(kSubfoldersId); }
  // "Open Park..." (Ctrl+O): MainWindowController::OpenPark.
  HWND OpenParkButton() const;
  HWND ObjectList() const { return list_.Window(); }
  HWND SizeGrip() const { return resize_.SizeGrip(); }
  HWND StatusLine() const { return statusLine_; }
  const CBrowseEdit& BrowseEdit() const { return pathBox_; }
  const CObjectListView& ListView() const { return list_; }
  int SelectedRow() const override { return list_.SelectedRow(); }

private:
  static constexpr int kPathBoxId = 1000;
  static constexpr int kCheckId = 57665;
  static constexpr int kSubfoldersId = 1004;

  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnInitDialog();
  void CreateStatusLine();
  // The window's size on a first run, when no rectangle is remembered (FirstMainWindowSize).
  WindowSize FirstRunSize() const;
  std::optional<LRESULT> OnNotify(const NMHDR& header);
  bool OnContextMenu(LPARAM lParam);
  void OnDropFiles(HDROP drop);
  void OnDestroy();

  // MainWindowView
  bool SelectRow(int index) override { return list_.SelectRow(index); }
  std::string PathText() const override;
  void SetPathText(const std::string& text) override;
  void EnableCheck(bool enabled) override;
  void FitColumns() override { list_.FitColumns(); }
  void ShowSortArrows() override { list_.ShowSortArrows(); }
  void ScheduleProgress(std::chrono::milliseconds delay) override;
  void ShowScanStatus(const std::string& text) override;
  void OpenImageViewer(const ObjectEntry& entry) override;
  void OpenProperties(const ObjectEntry& entry) override;
  bool OpenCloneDialog(const ObjectEntry& entry, std::string& writtenPath) override;
  bool OpenParkObjects(ParkObjectsFlow& flow) override;
  SettingsRect WindowRect() const override;
  // ScanMailbox, on the worker's thread.
  void PostResult(int32_t generation, const ObjectEntry& entry) override;
  void PostDone(int32_t generation, uint32_t checkedFiles) override;
  // Hands the results the worker has posted to the controller, in their order.
  void TakeResults();

  // The worker's results not yet taken, with their generations, and whether a
  // UWM_SCANRESULT, whose handler takes them all, is on its way.
  std::mutex resultsMutex_;
  std::vector<std::pair<int32_t, std::unique_ptr<ObjectEntry>>> results_;
  bool resultsPosted_ = false;
  Win32Prompts ownPrompts_;
  UserPrompts& prompts_;
  std::unique_ptr<MainWindowController> controller_;
  CBrowseEdit pathBox_;
  CObjectListView list_;
  CDialogResize resize_;
  HWND statusLine_ = nullptr;
  HINSTANCE instance_ = nullptr;
  // F1 and Ctrl+O (resource IDR_MAINKEYS).
  HACCEL keys_ = nullptr;
  std::function<void(int)> closed_;
};

}  // namespace quarvel
