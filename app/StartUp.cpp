#include "app/StartUp.h"

#include "app/CommandLine.h"
#include "app/SettingsStore.h"
#include "app/UserPrompts.h"
#include "platform/LocalText.h"
#include "platform/WindowsVersion.h"

namespace quarvel {

int RunStartUpSequence(int argc, const char* const* argv, UserPrompts& prompts, CSettingsStore& store,
                       const std::function<int(const std::string& folder)>& runMainWindow) {
  if (IsOldWindows()) prompts.ShowMessage(kOldWindowsWarning, "", MessageIcon::Information, MessageButtons::Ok);
  LoadSettings(store);
  ParseOptions(argc, argv);
  const std::string folder = Utf8FromLocalText(FolderArgument(argc, argv));
  const int exitCode = runMainWindow ? runMainWindow(folder) : 0;
  if (exitCode == kMainWindowNotCreated) return 0;
  SaveSettings(store);
  // Once, after the one save of the run: why this run's settings were not kept.
  if (!store.Notice().empty()) ShowNotice(prompts, store.Notice());
  return exitCode;
}

}  // namespace quarvel
