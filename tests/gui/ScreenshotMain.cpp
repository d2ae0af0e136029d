// Writes a picture of the main window after a Check over the sample folder:
//   quarvel-screenshot OUT.png [FOLDER]
// FOLDER (default: a temporary folder) receives the sample objects first.
#include <cstdio>
#include <filesystem>
#include <string>

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTreeView>

#include "app/AppSettings.h"
#include "app/BrowseEdit.h"
#include "app/RestoreWindowRect.h"
#include "kit/SampleFolder.h"
#include "mainwnd/MainDlg.h"
#include "mainwnd/ObjectListModel.h"
#include "mainwnd/ScanWorker.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: quarvel-screenshot OUT.png [FOLDER]\n");
    return 2;
  }
  const fs::path folder = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "quarvel-screenshot" / "ObjData";
  WriteSampleFolder(folder);

  ResetAppSettings();
  CMainDlg dialog;
  dialog.resize(1100, 560);
  CenterWindow(&dialog);
  dialog.PathBox()->setText(QString::fromStdString(folder.string()));
  dialog.show();
  dialog.StartScan();
  QElapsedTimer clock;
  clock.start();
  while ((dialog.IsScanning() || IsScanWorkerRunning()) && clock.elapsed() < 30000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  // Sorted by status, a row selected, as a collector would look at it.
  dialog.SortObjectList(ObjectListModel::StatusColumn);
  dialog.SelectObjectRow(2);
  dialog.ObjectList()->setFocus();
  QCoreApplication::processEvents();
  if (!dialog.grab().save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
