// The window program's entry point.
#include <QApplication>

#include "app/Utility.h"
#include "mainwnd/QtPrompts.h"
#include "mainwnd/ScanEvents.h"
#include "mainwnd/WindowProgram.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // The dialog's close command decides the exit code, not the last window going away.
  application.setQuitOnLastWindowClosed(false);
  SetPanicReporter(&ShowPanicReport);

  // Qt has taken its own arguments out of argv; every other one is offered as an option.
  const int exitCode = RunWindowProgram(argc, argv);

  // A worker still checking a file stops after it, its window being gone; it must not
  // outlive the program's own data.
  WaitForScanWorkerEnd();
  return exitCode;
}
