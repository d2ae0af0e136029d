#pragma once
// The window program's run, inside an existing QApplication: the old-Windows warning, the
// settings loaded, the options applied, the main dialog shown and run until it closes,
// the settings saved. Returns the exit code: the identifier of the command that closed
// the main dialog.
#include <functional>

namespace quarvel {

class CMainDlg;
class UserPrompts;

// `argv[0]` is the program; every further argument is offered as an option, and a folder
// among them is put into the path box and checked once the dialog is shown. `shown`, when
// given, runs then (tests drive the dialog from there). Messages go to `prompts` (the Qt
// ones when null).
int RunWindowProgram(int argc, const char* const* argv,
                     const std::function<void(CMainDlg&)>& shown = nullptr, UserPrompts* prompts = nullptr);

// The whole window program: the QApplication, the "PANIC!" report in a message box,
// RunWindowProgram, and no worker left behind. The exit code of the process. For tests of
// an installed program, QUARVEL_QUIT_WHEN_DONE=1 closes the window by itself, as Escape
// would, once it is shown and the scan of a folder named on the command line has ended,
// after writing the status line to stdout.
int RunQtProgram(int argc, char** argv);

}  // namespace quarvel
