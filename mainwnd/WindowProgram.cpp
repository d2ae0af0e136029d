#include "mainwnd/WindowProgram.h"

#include <QCoreApplication>
#include <QTimer>

#include "app/SettingsStore.h"
#include "app/StartUp.h"
#include "mainwnd/MainDlg.h"
#include "mainwnd/QtPrompts.h"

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
