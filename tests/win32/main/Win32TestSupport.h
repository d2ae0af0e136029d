#pragma once
// What the main window's tests share besides the window tests' support: a message pump
// that does what the program's loop does, the context menu as it is shown, dropped
// files, and a shown main dialog with the settings of a first run.
#include "WindowTestSupport.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/SmallObjects.h"
#include "kit/TestSystem.h"
#include "win32/MainDlg.h"

using namespace quarvel;

// Hands the thread's messages on as the program's loop does (the dialog's keyboard
// first) and runs the idle update when the queue is empty, until `done` holds or the
// limit passes; true when it holds. The limit only keeps a broken test from hanging.
bool PumpUntil(CMainDlg* dialog, const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(30));
// Hands on what is waiting now.
void PumpWaiting(CMainDlg* dialog);
bool WaitForNoWorker();

// The popup menus shown while it lives: their items as the user sees them, each menu
// closed at once.
class MenuWatcher {
public:
  struct Item {
    std::wstring text;  // empty for a separator
    UINT id;
    bool enabled;
  };
  MenuWatcher();
  ~MenuWatcher();
  MenuWatcher(const MenuWatcher&) = delete;
  MenuWatcher& operator=(const MenuWatcher&) = delete;
  int Shown() const { return shown_; }
  const std::vector<Item>& Items() const { return items_; }
  UINT DefaultItem() const { return default_; }

private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
  HHOOK hook_ = nullptr;
  int shown_ = 0;
  std::vector<Item> items_;
  UINT default_ = UINT(-1);
};

// A WM_DROPFILES block for `files` dropped at `point` of the client area, as the shell
// makes it; the receiver frees it.
HGLOBAL MakeDrop(const std::vector<std::filesystem::path>& files, POINT point);

// The 8-bit path text of a path.
std::string PathText(const std::filesystem::path& path);

// A main dialog, created and shown, on default settings with scripted prompts; no scan
// worker runs before a test starts or after it ends.
class MainDlgFixture : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // Makes a new dialog (after closing the old one).
  void Recreate();
  // Puts `folder` into the path box and presses Check without waiting.
  void StartScanOf(const std::filesystem::path& folder);
  // The same, waiting for the end of the scan.
  void Scan(const std::filesystem::path& folder);
  bool WaitForScanEnd();
  void Pump() { PumpWaiting(dialog.get()); }

  // What the list control shows.
  int RowCount() const;
  std::wstring Cell(int row, int column) const;
  int ImageOf(int row) const;
  std::vector<std::string> ListedNames() const;
  std::vector<ObjectEntry> ListedRows();

  ScriptedPrompts prompts;
  std::unique_ptr<CMainDlg> dialog;
};
