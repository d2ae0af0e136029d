#include "mainwnd/WindowProgram.h"

#include <QCoreApplication>
#include <QTimer>

#include "app/CommandLine.h"
#include "app/SettingsStore.h"
#include "app/UserPrompts.h"
#include "mainwnd/MainDlg.h"
#include "platform/WindowsVersion.h"

int RunWindowProgram(int argc, const char* const* argv, const std::function<void(CMainDlg&)>& shown) {
  if (IsOldWindows()) {
    Prompts().ShowMessage(nullptr,
                          QStringLiteral("This version of Windows does not support all of the "
                                         "features of Quarvel.  Your mileage may vary."),
                          QString(), MessageIcon::Information, MessageButtons::Ok);
  }

  CSettingsStore store("Quarvel");
  LoadSettings(store);
  ParseOptions(argc, argv);

  int exitCode = 0;
  {
    CMainDlg dialog;
    QObject::connect(&dialog, &CMainDlg::Finished, QCoreApplication::instance(), &QCoreApplication::exit);
    dialog.show();
    if (shown) QTimer::singleShot(0, &dialog, [&] { shown(dialog); });
    exitCode = QCoreApplication::exec();
  }
  SaveSettings(store);
  return exitCode;
}
