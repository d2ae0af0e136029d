#include "qt/WindowProgram.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

#include "app/SettingsStore.h"
#include "app/StartUp.h"
#include "qt/MainDlg.h"
#include "qt/QtPrompts.h"
#include "qt/ScanEvents.h"
#include "text/Utility.h"

namespace quarvel {

int RunWindowProgram(int argc, const char* const* argv, const std::function<void(CMainDlg&)>& shown,
                     UserPrompts* prompts) {
  QtPrompts ownPrompts;
  UserPrompts& used = prompts != nullptr ? *prompts : ownPrompts;
  CSettingsStore store("Quarvel");
  return RunStartUpSequence(argc, argv, used, store, [&] {
    CMainDlg dialog(prompts);
    QObject::connect(&dialog, &CMainDlg::Finished, QCoreApplication::instance(), &QCoreApplication::exit);
    dialog.show();
    if (shown) QTimer::singleShot(0, &dialog, [&] { shown(dialog); });
    return QCoreApplication::exec();
  });
}

int RunQtProgram(int argc, char** argv) {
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

}  // namespace quarvel
