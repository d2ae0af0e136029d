// The Win32 window tests. Two other uses for the test script:
// --show FOLDER READY DONE: shows the main dialog at its first run's size with the list of
//   FOLDER, writes the window's place on the screen into the file READY ("x y width
//   height") once it is drawn, and stays until the file DONE exists (for a screenshot);
//   --show-resized does the same with the window then made larger by the user;
//   --show-subfolders does it with the Subfolders box ticked (as a click ticks it) first;
// --show-step STEP FOLDER READY DONE: the same for what the status line and the keyboard
//   show, over a copy of the sample objects in FOLDER (its objects are archived and
//   deleted, the archive written there): STEP "checking" while the Check runs, "checked"
//   after it with a row selected, "menu" with the menu the keyboard's menu key shows at
//   the selected row (READY then names the window and the menu together), "archived"
//   after Archive, "deleted" after Delete;
// --close-window CAPTION: waits (at most a minute) for a dialog window of that caption,
//   of any program of the same Wine session, and sends it WM_CLOSE, as its close box
//   would; exits with 0 when it did.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "Win32TestSupport.h"
#include "app/AppSettings.h"
#include "app/MainWindow.h"
#include "app/ScanWorker.h"
#include "kit/SmallObjects.h"
#include "win32/DialogText.h"
#include "win32/Win32Prompts.h"

namespace {

bool FileExists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

int ShowUntil(const char* folder, const char* ready, const char* done, bool resized, bool subfolders = false) {
  ResetAppSettings();
  Win32Prompts prompts;
  CMainDlg dialog(&prompts);
  if (!dialog.Create(GetModuleHandleW(nullptr))) return 1;
  SetWindowPos(dialog.Window(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  SetForegroundWindow(dialog.Window());
  SetWindowTextA(dialog.PathBox(), folder);
  if (subfolders) {
    HWND box = dialog.SubfoldersBox();
    SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(dialog.Window(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), BN_CLICKED), reinterpret_cast<LPARAM>(box));
  }
  dialog.StartScan();
  if (!PumpUntil(&dialog, [&] { return !dialog.IsScanning() && !IsScanWorkerRunning(); })) return 1;
  if (resized) {
    // Larger by what the user would drag it, within the screen's work area.
    RECT frame{}, area{};
    GetWindowRect(dialog.Window(), &frame);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const LONG width = std::min(frame.right - frame.left + 320, area.right - area.left);
    const LONG height = std::min(frame.bottom - frame.top + 160, area.bottom - area.top);
    SetWindowPos(dialog.Window(), nullptr, area.left, area.top, width, height, SWP_NOZORDER);
  }
  if (dialog.SelectObjectRow(0)) SetFocus(dialog.ObjectList());
  RedrawWindow(dialog.Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpWaiting(&dialog);
  RECT frame{};
  GetWindowRect(dialog.Window(), &frame);
  FILE* file = std::fopen(ready, "w");
  if (file == nullptr) return 1;
  std::fprintf(file, "%ld %ld %ld %ld\n", frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
  std::fclose(file);
  for (int waited = 0; !FileExists(done) && waited < 60000; waited += 20) {
    PumpWaiting(&dialog);
    Sleep(20);
  }
  return 0;
}

// Writes the place `frame` into the file `ready`.
bool WriteReady(const char* ready, const RECT& frame) {
  FILE* file = std::fopen(ready, "w");
  if (file == nullptr) return false;
  std::fprintf(file, "%ld %ld %ld %ld\n", frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
  std::fclose(file);
  return true;
}

// Answers every question Yes: the commands go through as for a user who agrees.
class AgreeingPrompts final : public UserPrompts {
public:
  MessageAnswer ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon,
                            MessageButtons buttons) override {
    if (buttons == MessageButtons::YesNo) return MessageAnswer::Yes;
    return shown_.ShowMessage(text, caption, icon, buttons);
  }
  void Beep() override { shown_.Beep(); }
  std::optional<std::string> ChooseFolder(std::string_view title, std::string_view start) override {
    return shown_.ChooseFolder(title, start);
  }

private:
  Win32Prompts shown_;
};

struct MenuShot {
  HWND dialog;
  const char* ready;
  const char* done;
};
MenuShot* currentMenuShot = nullptr;

// In the menu's own loop: once the menu is drawn, the window and the menu are pictured,
// then the menu is closed.
void CALLBACK WhileMenuShows(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  MenuShot* shot = currentMenuShot;
  if (shot == nullptr) return;
  RECT place{};
  GetWindowRect(shot->dialog, &place);
  if (HWND menu = FindWindowW(L"#32768", nullptr); menu != nullptr && IsWindowVisible(menu)) {
    RedrawWindow(menu, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT menuRect{};
    GetWindowRect(menu, &menuRect);
    UnionRect(&place, &place, &menuRect);
  }
  WriteReady(shot->ready, place);
  for (int waited = 0; !FileExists(shot->done) && waited < 60000; waited += 20) Sleep(20);
  EndMenu();
}

// The first row of a custom object that checks Ok, selected; false when there is none.
bool SelectCustomRow(CMainDlg& dialog) {
  ObjectRows& rows = dialog.Controller().Rows();
  for (int row = 0; row < rows.Count(); ++row)
    if (rows.EntryAt(row)->source == Custom && rows.EntryAt(row)->status == Ok) return dialog.SelectObjectRow(row);
  return false;
}

int ShowStep(const char* step, const char* folder, const char* ready, const char* done) {
  ResetAppSettings();
  AgreeingPrompts prompts;
  CMainDlg dialog(&prompts);
  if (!dialog.Create(GetModuleHandleW(nullptr))) return 1;
  // The archive goes beside the objects.
  SetCurrentDirectoryA(folder);
  SetWindowPos(dialog.Window(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  SetForegroundWindow(dialog.Window());
  const std::string which(step);
  if (which == "checking") {
    // A folder of many objects, a good part of them in, the rest waiting: the window as
    // a long Check shows it meanwhile.
    const std::string many = std::string(folder) + "\\Many";
    CreateDirectoryA(many.c_str(), nullptr);
    WriteObjectFiles(many, 8000);
    SetWindowTextA(dialog.PathBox(), many.c_str());
  } else {
    SetWindowTextA(dialog.PathBox(), folder);
  }
  dialog.StartScan();
  if (which == "checking") {
    // Until the status line has counted again after the first row.
    const std::wstring first = WideFromUtf8(ScanProgressText(1));
    if (!PumpUntil(&dialog, [&] {
          wchar_t text[128] = {};
          GetWindowTextW(dialog.StatusLine(), text, 128);
          return (dialog.Controller().Rows().Count() >= 1000 && first != text) || !dialog.IsScanning();
        }))
      return 1;
  } else if (!PumpUntil(&dialog, [&] { return !dialog.IsScanning() && !IsScanWorkerRunning(); })) {
    return 1;
  }
  if (which != "checking") {
    dialog.SortObjectList(FileColumn);
    if (dialog.SelectObjectRow(3)) SetFocus(dialog.ObjectList());
  }
  if (which == "archived" || which == "deleted") {
    if (!SelectCustomRow(dialog)) return 1;
    SetFocus(dialog.ObjectList());
    dialog.Controller().RunCommand(which == "archived" ? RowCommand::Archive : RowCommand::Delete);
  }
  RedrawWindow(dialog.Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  if (which != "checking") PumpWaiting(&dialog);
  if (which == "menu") {
    MenuShot shot{dialog.Window(), ready, done};
    currentMenuShot = &shot;
    SetTimer(nullptr, 0, 300, &WhileMenuShows);
    // As the system sends it for the menu key and Shift+F10.
    SendMessageW(dialog.Window(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dialog.ObjectList()), MAKELPARAM(-1, -1));
    currentMenuShot = nullptr;
    return FileExists(done) ? 0 : 1;
  }
  RECT frame{};
  GetWindowRect(dialog.Window(), &frame);
  if (!WriteReady(ready, frame)) return 1;
  for (int waited = 0; !FileExists(done) && waited < 60000; waited += 20) {
    if (which != "checking") {
      PumpWaiting(&dialog);
    } else {
      // While the Check runs, the scan's messages wait (the picture keeps the rows it
      // has); the others, which draw the window, are handed on.
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, WM_USER + 1, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    }
    Sleep(20);
  }
  if (which == "checking") PumpUntil(&dialog, [&] { return !dialog.IsScanning() && !IsScanWorkerRunning(); });
  return 0;
}

int CloseWindow(const char* caption) {
  const std::wstring wanted(caption, caption + std::strlen(caption));
  for (int waited = 0; waited < 60000; waited += 50) {
    if (HWND window = FindWindowW(L"#32770", wanted.c_str()); window != nullptr && IsWindowVisible(window)) {
      PostMessageW(window, WM_CLOSE, 0, 0);
      return 0;
    }
    Sleep(50);
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  if (argc == 5 && std::strcmp(argv[1], "--show") == 0) return ShowUntil(argv[2], argv[3], argv[4], false);
  if (argc == 5 && std::strcmp(argv[1], "--show-resized") == 0) return ShowUntil(argv[2], argv[3], argv[4], true);
  if (argc == 6 && std::strcmp(argv[1], "--show-step") == 0) return ShowStep(argv[2], argv[3], argv[4], argv[5]);
  if (argc == 5 && std::strcmp(argv[1], "--show-subfolders") == 0)
    return ShowUntil(argv[2], argv[3], argv[4], false, true);
  if (argc == 3 && std::strcmp(argv[1], "--close-window") == 0) return CloseWindow(argv[2]);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
