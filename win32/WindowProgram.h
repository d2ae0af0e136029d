#pragma once
// The Windows window program: COM and the common controls, the start-up sequence of the
// application layer (the old-Windows warning, the settings, the options of the command
// line), the main dialog and the message loop until it closes, the settings saved.
#include "win32/WinApi.h"

#include <functional>

namespace quarvel {

class CMainDlg;
class UserPrompts;

// Runs the program over `commandLine`, a whole command line as GetCommandLine gives it
// (the program's name first). `shown`, when given, runs once the dialog is shown (tests
// drive the dialog from there); messages go to `prompts` (the Windows ones when null).
// Returns the exit code: the identifier of the command that closed the main dialog, 0
// when the dialog could not be created.
int RunWindowProgram(HINSTANCE instance, const wchar_t* commandLine, int showCommand,
                     const std::function<void(CMainDlg&)>& shown = nullptr, UserPrompts* prompts = nullptr);

// The message loop: each message goes to the dialog's keyboard handling first, then is
// translated and dispatched; when the queue is empty the idle update runs once, and again
// after any message but mouse moves, paints and the caret's blink timer. Ends with the
// quit message and returns its code.
int RunMessageLoop(CMainDlg& dialog);

// The whole program as WinMain runs it: the "PANIC!" report in a message box, then
// RunWindowProgram over GetCommandLineW, and no scan worker left behind.
int RunWin32Program(HINSTANCE instance, int showCommand);

}  // namespace quarvel
