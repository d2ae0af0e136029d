#include "qt/WindowProgram.h"

#include <cstdio>

#include <QApplication>
#include <QCoreApplication>
#include <QStatusBar>
#include <QTimer>

#include "app/SettingsStore.h"
#include "app/StartUp.h"
#include "platform/NewFile.h"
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
  return RunStartUpSequence(argc, argv, used, store, [&](const StartArguments& start) {
    CMainDlg dialog(prompts);
    QObject::connect(&dialog, &CMainDlg::Finished, QCoreApplication::instance(), &QCoreApplication::exit);
    dialog.show();
    // What the command line names is opened once the window is up.
    QTimer::singleShot(0, &dialog, [&] {
      dialog.Controller().Start(start);
      if (shown) shown(dialog);
    });
    return QCoreApplication::exec();
  });
}

namespace {

// QUARVEL_QUIT_WHEN_DONE=1 (for tests of an installed program): the window closes by
// itself, as if Escape were pressed, once it is shown and the scan the command line asked
// for has ended, and the status line is written to stdout first.
bool QuitsWhenDone() { return qEnvironmentVariable("QUARVEL_QUIT_WHEN_DONE") == QLatin1String("1"); }

void QuitWhenDone(CMainDlg& dialog) {
  auto* timer = new QTimer(&dialog);
  QObject::connect(timer, &QTimer::timeout, &dialog, [&dialog, timer] {
    if (dialog.IsScanning()) return;
    timer->stop();
    std::printf("quarvel: %s\n", dialog.StatusLine()->currentMessage().toUtf8().constData());
    std::fflush(stdout);
    dialog.CloseDialog(kIdCancel);
  });
  timer->start(20);
}

}  // namespace

int RunQtProgram(int argc, char** argv) {
  QApplication application(argc, argv);
  // The dialog's close command decides the exit code, not the last window going away.
  application.setQuitOnLastWindowClosed(false);
  SetPanicReporter(&ShowPanicReport);
  // A clone stopped by an interrupt or a termination request leaves no unfinished file.
  NewFile::RemoveUnfinishedWhenStopped();

  // Qt has taken its own arguments out of argv; every other one is offered as an option.
  const int exitCode = RunWindowProgram(argc, argv, QuitsWhenDone() ? QuitWhenDone : nullptr);

  // A worker still checking a file stops after it, its window being gone; it must not
  // outlive the program's own data.
  WaitForScanWorkerEnd();
  return exitCode;
}

}  // namespace quarvel
