#include "app/StartUp.h"

#include "app/CommandLine.h"
#include "app/SettingsStore.h"
#include "app/UserPrompts.h"
#include "platform/LocalText.h"
#include "platform/PathKind.h"
#include "platform/WindowsVersion.h"

namespace quarvel {

int RunStartUpSequence(int argc, const char* const* argv, UserPrompts& prompts, CSettingsStore& store,
                       const std::function<int(const StartArguments& start)>& runMainWindow) {
  if (IsOldWindows()) prompts.ShowMessage(kOldWindowsWarning, "", MessageIcon::Information, MessageButtons::Ok);
  LoadSettings(store);
  ParseOptions(argc, argv);
  const int exitCode = runMainWindow ? runMainWindow(StartArgumentsOf(argc, argv)) : 0;
  if (exitCode == kMainWindowNotCreated) return 0;
  SaveSettings(store);
  // Once, after the one save of the run: why this run's settings were not kept.
  if (!store.Notice().empty()) ShowNotice(prompts, store.Notice());
  return exitCode;
}

StartArguments StartArgumentsOf(int argc, const char* const* argv) {
  StartArguments start;
  const std::string path = FolderArgument(argc, argv);
  uint32_t error = 0;
  if (!path.empty() && QueryPathKind(path.c_str(), error) == PathKind::Other) {
    start.file = path;
  } else {
    start.folder = Utf8FromLocalText(path);
  }
  return start;
}

}  // namespace quarvel
