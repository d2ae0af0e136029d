/*
 * Runs a real CMainDlg on the test's own thread and lets tests drive it through window messages.
 * PumpWaiting is the message loop, and the waiting helpers repeat it until a condition holds, so
 * posted scan results arrive only while a test pumps. The fixture makes a new dialog for each
 * test, starts scans by command and reads back both the control's cells and the controller's
 * stored rows. The menu hook and the drop builder supply what would otherwise need a user with a
 * mouse.
 */
#include "Win32TestSupport.h"

#include <commctrl.h>
#include <shlobj.h>

#include <cstring>
#include <thread>

#include "app/AppSettings.h"
#include "app/ScanWorker.h"
#include "kit/ObjectFileBuilder.h"
#include "platform/LocalText.h"
#include "win32/DialogText.h"

namespace fs = std::filesystem;

void PumpWaiting(CMainDlg* dialog) {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // WM_QUIT is dropped, because the process outlives the dialog and later tests pump the same
    // thread.
    if (message.message == WM_QUIT) continue;
    if (dialog == nullptr || !dialog->PreTranslateMessage(message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  // The window is looked at only now, since a message dispatched above may have closed it. A null
  // dialog gets neither key translation nor the idle update.
  if (dialog != nullptr && dialog->Window() != nullptr) dialog->OnIdleUpdate();
}

// The condition is tested after a pump and before the deadline, so it is looked at at least once,
// even with a limit of 0.
bool PumpUntil(CMainDlg* dialog, const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    PumpWaiting(dialog);
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    // Wakes at new input or after 5 ms. The timeout matters for conditions that change without a
    // message, such as the end of the worker thread.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

// Pumps without a dialog, so it also works once the dialog is destroyed, as in TearDown.
bool WaitForNoWorker() {
  return PumpUntil(nullptr, [] { return !IsScanWorkerRunning(); });
}

// --- Menus ----------------------------------------------------------------------------

namespace {

// A hook procedure gets no pointer of its own, so it finds its watcher here. That allows one
// watcher at a time.
MenuWatcher* currentMenuWatcher = nullptr;

}  // namespace

MenuWatcher::MenuWatcher() {
  currentMenuWatcher = this;
  hook_ = SetWindowsHookExW(WH_CALLWNDPROC, &MenuWatcher::Hook, nullptr, GetCurrentThreadId());
}

MenuWatcher::~MenuWatcher() {
  if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
  currentMenuWatcher = nullptr;
}

// Runs before the window procedure gets the message, so the items are recorded as they are before
// its own WM_INITMENUPOPUP handling.
LRESULT CALLBACK MenuWatcher::Hook(int code, WPARAM wParam, LPARAM lParam) {
  MenuWatcher* self = currentMenuWatcher;
  const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && self != nullptr && call->message == WM_INITMENUPOPUP) {
    HMENU menu = reinterpret_cast<HMENU>(call->wParam);
    ++self->shown_;
    // The items are those of the latest popup, while shown_ goes on counting.
    self->items_.clear();
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      wchar_t text[128] = {};
      MENUITEMINFOW info{};
      info.cbSize = sizeof info;
      info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_STRING;
      info.dwTypeData = text;
      info.cch = 128;
      GetMenuItemInfoW(menu, UINT(i), TRUE, &info);
      const bool separator = (info.fType & MFT_SEPARATOR) != 0;
      self->items_.push_back({separator ? L"" : text, separator ? 0 : info.wID, (info.fState & MFS_DISABLED) == 0});
    }
    // With FALSE this gives the command id, not the position, or -1 when the menu has no default
    // item.
    self->default_ = GetMenuDefaultItem(menu, FALSE, 0);
    // The menu closes at once; the test sends the command itself.
    EndMenu();
  }
  return CallNextHookEx(self != nullptr ? self->hook_ : nullptr, code, wParam, lParam);
}

// --- Drops ----------------------------------------------------------------------------

HGLOBAL MakeDrop(const std::vector<fs::path>& files, POINT point) {
  // Each path ends with a null and one more null ends the list: the paths A and B give A, null, B,
  // null, null, which is 5 units or 10 bytes after the header.
  std::wstring names;
  for (const fs::path& file : files) {
    names += file.wstring();
    names += L'\0';
  }
  names += L'\0';
  const size_t bytes = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
  // GHND memory is movable and zeroed, so it must be locked for writing. The caller gets the
  // handle unlocked and owns it.
  HGLOBAL memory = GlobalAlloc(GHND, bytes);
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  // An offset in bytes from the start of the structure, not a pointer: the names follow directly.
  drop->pFiles = sizeof(DROPFILES);
  drop->pt = point;
  drop->fNC = FALSE;
  drop->fWide = TRUE;
  std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(), names.size() * sizeof(wchar_t));
  GlobalUnlock(memory);
  return memory;
}

std::string PathText(const fs::path& path) { return LocalFromWide(path.wstring()); }

// --- The fixture ----------------------------------------------------------------------

void MainDlgFixture::SetUp() {
  // The settings of a first run.
  ResetAppSettings();
  std::strncpy(AppSettings.ObjDataPath, DefaultObjDataPath(), sizeof AppSettings.ObjDataPath - 1);
  Recreate();
}

void MainDlgFixture::Recreate() {
  // Destroyed before the new one is made; a plain assignment would build the second dialog while
  // the first still existed.
  dialog.reset();
  PumpWaiting(nullptr);
  dialog = std::make_unique<CMainDlg>(&prompts);
  ASSERT_TRUE(dialog->Create(GetModuleHandleW(nullptr))) << GetLastError();
  ShowWindow(dialog->Window(), SW_SHOW);
  Pump();
}

void MainDlgFixture::TearDown() {
  // The dialog goes first, then the worker must end, and only then are the settings reset, so no
  // scan reaches into the next test.
  dialog.reset();
  EXPECT_TRUE(WaitForNoWorker());
  PumpWaiting(nullptr);
  ResetAppSettings();
}

void MainDlgFixture::StartScanOf(const fs::path& folder) {
  SetWindowTextW(dialog->PathBox(), folder.wstring().c_str());
  // SendMessageW returns once the command is handled, so a caller can check the running state
  // before it pumps any results.
  SendMessageW(dialog->Window(), WM_COMMAND, MAKEWPARAM(57665, BN_CLICKED), LPARAM(dialog->CheckButton()));
}

bool MainDlgFixture::WaitForScanEnd() {
  // Both are needed: the dialog must have handled the end message, and the worker must have
  // finished too.
  return PumpUntil(dialog.get(), [&] { return !dialog->IsScanning() && !IsScanWorkerRunning(); });
}

void MainDlgFixture::Scan(const fs::path& folder) {
  StartScanOf(folder);
  ASSERT_TRUE(WaitForScanEnd());
  Pump();
}

int MainDlgFixture::RowCount() const { return ListView_GetItemCount(dialog->ObjectList()); }

std::wstring MainDlgFixture::Cell(int row, int column) const {
  wchar_t text[512] = {};
  ListView_GetItemText(dialog->ObjectList(), row, column, text, 512);
  return text;
}

int MainDlgFixture::ImageOf(int row) const {
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  // If the query fails, the result stays -1 instead of 0, which is a valid flag.
  item.iImage = -1;
  SendMessageW(dialog->ObjectList(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  return item.iImage;
}

std::vector<std::string> MainDlgFixture::ListedNames() const {
  std::vector<std::string> names;
  for (int i = 0; i < RowCount(); ++i) names.push_back(Utf8FromWide(Cell(i, 2)));
  return names;
}

// Copies from the controller's store, not from the control, so the result stays valid when the
// list changes later.
std::vector<ObjectEntry> MainDlgFixture::ListedRows() {
  std::vector<ObjectEntry> rows;
  ObjectRows& store = dialog->Controller().Rows();
  for (int i = 0; i < store.Count(); ++i) rows.push_back(*store.EntryAt(i));
  return rows;
}
