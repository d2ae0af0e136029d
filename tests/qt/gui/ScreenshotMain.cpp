// Writes pictures of the windows after a Check over the sample folder:
//   quarvel-screenshot OUT.png [FOLDER]     the main window
//   quarvel-screenshot --all OUTDIR [FOLDER] the main window, the image viewer, Properties,
//                                           the clone dialog and the About box, one PNG each
// FOLDER (default: a temporary folder) receives the sample objects first. And the Park
// Objects dialog of a file dropped after a Check of a folder of objects as it is:
//   quarvel-screenshot --park OUT.png FILE FOLDER   (FOLDER "-": no Check before the drop)
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTimer>
#include <QTreeView>

#include "qt/AboutDlg.h"
#include "app/AppSettings.h"
#include "qt/BrowseEdit.h"
#include "qt/RestoreWindowRect.h"
#include "qt/ImageViewDlg.h"
#include "qt/PropertiesDlg.h"
#include "kit/SampleFolder.h"
#include "qt/MainDlg.h"
#include "qt/ObjectListModel.h"
#include "qt/ScanEvents.h"
#include "app/ScanWorker.h"
#include "qt/CloneDlg.h"
#include "qt/QtPrompts.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

bool Save(QWidget& window, const fs::path& file) {
  window.show();
  QCoreApplication::processEvents();
  if (window.grab().save(QString::fromStdString(file.string()))) return true;
  std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
  return false;
}

// Checks `folder` in the dialog and waits for the end of the scan.
void CheckFolder(CMainDlg& dialog, const fs::path& folder) {
  dialog.PathBox()->setText(QString::fromStdString(folder.string()));
  dialog.StartScan();
  QElapsedTimer clock;
  clock.start();
  while ((dialog.IsScanning() || IsScanWorkerRunning()) && clock.elapsed() < 30000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
}

// The Park Objects dialog that dropping `file` opens, pictured while it is open.
int SaveParkObjects(const fs::path& out, const fs::path& file, const std::string& folder) {
  ResetAppSettings();
  CMainDlg dialog;
  dialog.resize(1100, 560);
  CenterWindow(&dialog);
  dialog.show();
  if (folder != "-") CheckFolder(dialog, folder);
  bool saved = false, opened = false;
  QTimer::singleShot(200, [&] {
    QWidget* shown = QApplication::activeModalWidget();
    if (shown == nullptr || shown == &dialog) return;
    opened = true;
    saved = Save(*shown, out);
    shown->close();
  });
  dialog.AddDroppedFile(file.string().c_str());
  if (!opened) std::fprintf(stderr, "dropping %s opened no dialog\n", file.string().c_str());
  return saved ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (argc == 5 && std::strcmp(argv[1], "--park") == 0) return SaveParkObjects(argv[2], argv[3], argv[4]);
  const bool all = argc > 1 && std::strcmp(argv[1], "--all") == 0;
  const int first = all ? 2 : 1;
  if (argc <= first) {
    std::fprintf(stderr,
                 "usage: quarvel-screenshot OUT.png [FOLDER]\n       quarvel-screenshot --all OUTDIR [FOLDER]\n"
                 "       quarvel-screenshot --park OUT.png FILE FOLDER\n");
    return 2;
  }
  const fs::path out = argv[first];
  const fs::path folder =
      argc > first + 1 ? fs::path(argv[first + 1]) : fs::temp_directory_path() / "quarvel-screenshot" / "ObjData";
  WriteSampleFolder(folder);

  ResetAppSettings();
  CMainDlg dialog;
  dialog.resize(1100, 560);
  CenterWindow(&dialog);
  dialog.show();
  CheckFolder(dialog, folder);
  // Sorted by status, a row selected, as a collector would look at it.
  dialog.SortObjectList(StatusColumn);
  dialog.SelectObjectRow(2);
  dialog.ObjectList()->setFocus();
  QCoreApplication::processEvents();
  if (!all) return Save(dialog, out) ? 0 : 1;

  fs::create_directories(out);
  bool ok = Save(dialog, out / "MainDlg.png");
  // The first row with images and a text, as the dialogs are usually opened.
  const ObjectEntry* shown = nullptr;
  for (int row = 0; row < dialog.Model()->Count() && shown == nullptr; ++row) {
    const ObjectEntry* entry = dialog.Model()->EntryAt(row);
    if (entry->imageCount > 0 && entry->stringText[0] != '\0') shown = entry;
  }
  if (shown == nullptr) {
    std::fprintf(stderr, "no object with images in %s\n", folder.string().c_str());
    return 1;
  }
  const ObjectEntry entry = *shown;
  {
    QtPrompts prompts(&dialog);
    CImageViewDlg viewer(entry, prompts, &dialog);
    ok = viewer.IsOpened() && Save(viewer, out / "ImageViewDlg.png") && ok;
  }
  {
    CPropertiesDlg properties(entry, &dialog);
    ok = Save(properties, out / "PropertiesDlg.png") && ok;
  }
  {
    QtPrompts prompts(&dialog);
    CCloneDlg clone(entry, prompts, &dialog);
    ok = Save(clone, out / "CloneDlg.png") && ok;
  }
  {
    CAboutDlg about(&dialog);
    ok = Save(about, out / "AboutDlg.png") && ok;
  }
  return ok ? 0 : 1;
}
