/*
 * Runs one clone or extract command and signals its own process from the step callback, once the
 * header or a file is written.
 */
#include "StopStepTool.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include "cli/CollectionCommands.h"
#include "cli/ParkCommands.h"
#include "kit/TestSystem.h"
#include "platform/NewFile.h"

using namespace quarvel;

int main(int argc, char** argv) {
  // Four arguments: command, its two operands, then the signal number, as in "clone a b 15".
  if (argc != 5) return kStopStepToolUsage;
  const std::string command = argv[1];
  const int signal = std::atoi(argv[4]);
  NewFile::RemoveUnfinishedWhenStopped();  // as quarvel-cli does at its start
  if (command == "clone") {
    RunCloneCommand({argv[2], argv[3]}, std::cout, std::cerr, [signal](CloneStep step) {
      if (step == CloneStep::HeaderWritten) StopAsSignalled(signal);
      return true;
    });
  } else if (command == "extract") {
    RunExtractCommand({argv[2], "--into", argv[3]}, std::cout, std::cerr, [signal](ExtractStep step) {
      if (step == ExtractStep::FileWritten) StopAsSignalled(signal);
      return true;
    });
  } else {
    return kStopStepToolUsage;
  }
  // Reached when the command returns with the process still running, for instance if it failed
  // before the awaited step.
  return kStopStepToolNotStopped;
}
