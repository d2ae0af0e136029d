#pragma once
// The window program's start and end, whatever toolkit runs its window: the warning on
// old Windows versions, the settings loaded, the command line's options applied, the
// main window run until it closes (checking the folder the command line names), the
// settings saved.
#include <functional>
#include <string>

#include "app/MainWindow.h"

namespace quarvel {

class CSettingsStore;
class UserPrompts;

// The text of the warning on Windows versions older than 4.90.
constexpr const char* kOldWindowsWarning =
    "This version of Windows does not support all of the features of Quarvel.  Your mileage may vary.";

// What `runMainWindow` returns when the main window could not be created: the program
// then ends with exit code 0 and writes no settings.
constexpr int kMainWindowNotCreated = -1;

// Runs the program: the warning when IsOldWindows (no caption of its own), LoadSettings
// from `store`, the options of `argv` (argv[0] is the program), then `runMainWindow`,
// which creates the main window and runs it until it closes and returns its closing
// command; then SaveSettings, and the store's Notice, when it has one, as a notice.
// Returns that command: the process's exit code (0, and no
// settings saved, for kMainWindowNotCreated).
//
// `runMainWindow` is handed what the command line names (StartArgumentsOf), which the
// window opens once it is shown (MainWindowController::Start).
int RunStartUpSequence(int argc, const char* const* argv, UserPrompts& prompts, CSettingsStore& store,
                       const std::function<int(const StartArguments& start)>& runMainWindow);

// What the command line asks the window to open (FolderArgument): a folder, put into the
// path box and checked; or a file (anything there that is not a folder: a saved game,
// scenario, track design or park, say, as a file manager hands it over), opened over the
// folder checked last and never taken for the folder.
StartArguments StartArgumentsOf(int argc, const char* const* argv);

}  // namespace quarvel
