// The window program: settings in, options applied, the main dialog run, settings out.
#include <QApplication>

#include "app/AppSettings.h"
#include "app/CommandLine.h"
#include "app/SettingsStore.h"
#include "app/UserPrompts.h"
#include "app/Utility.h"
#include "mainwnd/MainDlg.h"
#include "mainwnd/ScanWorker.h"
#include "platform/WindowsVersion.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // The dialog's close command decides the exit code, not the last window going away.
  application.setQuitOnLastWindowClosed(false);
  SetPanicReporter(&ShowPanicReport);

  if (IsOldWindows()) {
    Prompts().ShowMessage(nullptr,
                          QStringLiteral("This version of Windows does not support all of the "
                                         "features of Quarvel.  Your mileage may vary."),
                          QString(), MessageIcon::Information, MessageButtons::Ok);
  }

  LoadSettings();
  // Qt has taken its own arguments out of argv; every other one is offered as an option.
  ParseOptions(argc, argv);

  int exitCode = 0;
  {
    CMainDlg dialog;
    QObject::connect(&dialog, &CMainDlg::Finished, &application, &QCoreApplication::exit);
    dialog.show();
    exitCode = application.exec();
  }
  SaveSettings();

  // A worker still checking a file stops after it, its window being gone; it must not
  // outlive the program's own data.
  WaitForScanWorkerEnd();
  return exitCode;
}
