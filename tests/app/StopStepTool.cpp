#include "StopStepTool.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

#include "cli/CollectionCommands.h"
#include "cli/ParkCommands.h"
#include "platform/NewFile.h"

#ifdef _WIN32
#include <windows.h>
#endif

using namespace quarvel;

namespace {

// Stops the process as the signal would: on Windows, as Ctrl+C (SIGINT) or Ctrl+Break
// (SIGTERM) in its console would, in a console of its own (the event reaches every
// process of a console), then waits for the console's handler to end it.
void Stop(int signal) {
#ifdef _WIN32
  FreeConsole();
  if (!AllocConsole()) return;
  SetConsoleCtrlHandler(nullptr, FALSE);  // Ctrl+C is not ignored
  GenerateConsoleCtrlEvent(signal == SIGINT ? CTRL_C_EVENT : CTRL_BREAK_EVENT, 0);
  Sleep(20000);
#else
  std::raise(signal);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return kStopStepToolUsage;
  const std::string command = argv[1];
  const int signal = std::atoi(argv[4]);
  NewFile::RemoveUnfinishedWhenStopped();  // as quarvel-cli does at its start
  if (command == "clone") {
    RunCloneCommand({argv[2], argv[3]}, std::cout, std::cerr, [signal](CloneStep step) {
      if (step == CloneStep::HeaderWritten) Stop(signal);
      return true;
    });
  } else if (command == "extract") {
    RunExtractCommand({argv[2], "--into", argv[3]}, std::cout, std::cerr, [signal](ExtractStep step) {
      if (step == ExtractStep::FileWritten) Stop(signal);
      return true;
    });
  } else {
    return kStopStepToolUsage;
  }
  return kStopStepToolNotStopped;
}
