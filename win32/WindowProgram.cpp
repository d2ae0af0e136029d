#include "win32/WindowProgram.h"

#include <objbase.h>

#include <chrono>
#include <thread>

#include "app/CommandLine.h"
#include "app/ScanWorker.h"
#include "app/SettingsStore.h"
#include "app/StartUp.h"
#include "text/Utility.h"
#include "win32/MainDlg.h"
#include "win32/Win32Prompts.h"
#include "win32/DialogText.h"

namespace quarvel {

namespace {

// The system's caret blink timer message.
constexpr UINT kCaretBlinkTimer = 0x0118;

bool EndsIdle(UINT message) {
  return message != WM_MOUSEMOVE && message != WM_NCMOUSEMOVE && message != WM_PAINT && message != kCaretBlinkTimer;
}

}  // namespace

int RunMessageLoop(CMainDlg& dialog) {
  bool idle = true;
  MSG message{};
  for (;;) {
    if (idle && !PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
      dialog.OnIdleUpdate();
      idle = false;
    }
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) return int(message.wParam);
    if (got == -1) continue;
    if (!dialog.PreTranslateMessage(message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (EndsIdle(message.message)) idle = true;
  }
}

int RunWindowProgram(HINSTANCE instance, const wchar_t* commandLine, int showCommand,
                     const std::function<void(CMainDlg&)>& shown, UserPrompts* prompts) {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  Win32Prompts ownPrompts;
  UserPrompts& used = prompts != nullptr ? *prompts : ownPrompts;
  // Options are the system's 8-bit text, like every argument the program keeps.
  const CProgramArguments arguments(LocalFromWide(commandLine != nullptr ? commandLine : L"").c_str());
  CSettingsStore store("Quarvel");
  const int exitCode = RunStartUpSequence(arguments.Count(), arguments.Argv(), used, store, [&](const StartArguments& start) {
    CMainDlg dialog(prompts);
    if (!dialog.Create(instance)) return kMainWindowNotCreated;
    dialog.SetClosedHandler([](int commandId) { PostQuitMessage(commandId); });
    ShowWindow(dialog.Window(), showCommand);
    // What the command line names is opened once the window is up.
    dialog.Controller().Start(start);
    if (shown) shown(dialog);
    return RunMessageLoop(dialog);
  });

  if (SUCCEEDED(com)) CoUninitialize();
  return exitCode;
}

int RunWin32Program(HINSTANCE instance, int showCommand) {
  SetPanicReporter(&ShowPanicBox);
  const int exitCode = RunWindowProgram(instance, GetCommandLineW(), showCommand);
  // A worker still checking a file stops after it, its window being gone; it must not
  // outlive the program's own data.
  while (IsScanWorkerRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return exitCode;
}

}  // namespace quarvel
