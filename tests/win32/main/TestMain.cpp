// The Win32 window tests. Two other uses for the test script:
// --show FOLDER READY DONE: shows the main dialog at its first run's size with the list of
//   FOLDER, writes the window's place on the screen into the file READY ("x y width
//   height") once it is drawn, and stays until the file DONE exists (for a screenshot);
//   --show-resized does the same with the window then made larger by the user;
//   --show-subfolders does it with the Subfolders box ticked (as a click ticks it) first;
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
#include "app/ScanWorker.h"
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
  if (argc == 5 && std::strcmp(argv[1], "--show-subfolders") == 0)
    return ShowUntil(argv[2], argv[3], argv[4], false, true);
  if (argc == 3 && std::strcmp(argv[1], "--close-window") == 0) return CloseWindow(argv[2]);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
