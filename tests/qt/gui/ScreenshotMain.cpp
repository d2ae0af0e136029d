// Writes pictures of the windows after a Check over the sample folder:
//   quarvel-screenshot OUT.png [FOLDER]     the main window
//   quarvel-screenshot --all OUTDIR [FOLDER] the main window, the image viewer, Properties,
//                                           the clone dialog and the About box, one PNG each
// FOLDER (default: a temporary folder) receives the sample objects first.
//   quarvel-screenshot --first-run OUTDIR FOLDER
// checks FOLDER as it stands (nothing is written into it) in a main window that opens as
// on a first run, with nothing remembered: FirstRun.png after the Check, then
// FirstRunWider.png once the window has been made larger, and the dialogs as --all does.
// The image viewer and Properties over one OpenRCT2 object file (.parkobj or JSON):
//   quarvel-screenshot --object OUTDIR FILE
// The main window after a Check of FOLDER as it is with the Subfolders box ticked:
//   quarvel-screenshot --tree OUT.png FOLDER
// And the Park Objects dialog of a file dropped after a Check of a folder of objects as it is:
//   quarvel-screenshot --park OUT.png FILE FOLDER   (FOLDER "-": no Check before the drop)
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QHeaderView>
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
#include "openrct2/OpenRct2Object.h"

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

// Checks `folder` in the dialog and waits for the end of the scan; false when it did not
// end in time.
bool CheckFolder(CMainDlg& dialog, const fs::path& folder) {
  dialog.PathBox()->setText(QString::fromStdString(folder.string()));
  dialog.StartScan();
  QElapsedTimer clock;
  clock.start();
  while ((dialog.IsScanning() || IsScanWorkerRunning()) && clock.elapsed() < 30000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return !dialog.IsScanning();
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

// The columns' right edge against the list's visible width, to see at a glance that
// every column is whole.
void TellColumns(CMainDlg& dialog, const char* when) {
  QHeaderView* header = dialog.ObjectList()->header();
  std::printf("%s: window %d x %d, columns end at %d of %d visible (", when, dialog.width(), dialog.height(),
              header->sectionPosition(DetailsColumn) + header->sectionSize(DetailsColumn),
              dialog.ObjectList()->viewport()->width());
  for (int column = 0; column < kObjectColumnCount; ++column) std::printf(column ? " %d" : "%d", header->sectionSize(column));
  std::printf(")\n");
}

// The image viewer, Properties and the clone dialog over the first row with images and
// a text, as they are usually opened, and the About box.
bool SaveDialogs(CMainDlg& dialog, const fs::path& out) {
  bool ok = true;
  const ObjectEntry* shown = nullptr;
  for (int row = 0; row < dialog.Model()->Count() && shown == nullptr; ++row) {
    const ObjectEntry* entry = dialog.Model()->EntryAt(row);
    if (entry->imageCount > 0 && entry->stringText[0] != '\0') shown = entry;
  }
  if (shown == nullptr) {
    std::fprintf(stderr, "no object with images and a text in the folder\n");
    return false;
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
  return ok;
}

int FirstRun(const fs::path& out, const fs::path& folder) {
  ResetAppSettings();
  CMainDlg dialog;
  dialog.show();
  if (!CheckFolder(dialog, folder)) return 1;
  fs::create_directories(out);
  TellColumns(dialog, "first run");
  bool ok = Save(dialog, out / "FirstRun.png");
  dialog.resize(dialog.size() + QSize(dialog.width() / 3, dialog.height() / 4));
  QCoreApplication::processEvents();
  TellColumns(dialog, "made larger");
  ok = Save(dialog, out / "FirstRunWider.png") && ok;
  return SaveDialogs(dialog, out) && ok ? 0 : 1;
}

int SaveObject(const fs::path& out, const fs::path& file) {
  ResetAppSettings();
  ObjectEntry entry;
  if (CheckOpenRct2ObjectPath(file.string().c_str(), entry, VerifyOptions{}) != VerifyOutcome::Listed) {
    std::fprintf(stderr, "%s is not listed\n", file.string().c_str());
    return 1;
  }
  fs::create_directories(out);
  CMainDlg dialog;
  bool ok = true;
  {
    QtPrompts prompts(&dialog);
    CImageViewDlg viewer(entry, prompts, &dialog);
    ok = viewer.IsOpened() && Save(viewer, out / "ObjectImageViewDlg.png") && ok;
  }
  {
    CPropertiesDlg properties(entry, &dialog);
    ok = Save(properties, out / "ObjectPropertiesDlg.png") && ok;
  }
  return ok ? 0 : 1;
}

// The main window over a whole tree, sorted by status so that its warnings come first.
int SaveTree(const fs::path& out, const fs::path& folder) {
  ResetAppSettings();
  CMainDlg dialog;
  dialog.resize(1100, 560);
  CenterWindow(&dialog);
  dialog.show();
  dialog.SubfoldersBox()->setChecked(true);
  if (!CheckFolder(dialog, folder)) return 1;
  dialog.SortObjectList(StatusColumn);
  dialog.SelectObjectRow(0);
  dialog.ObjectList()->setFocus();
  QCoreApplication::processEvents();
  std::printf("%s: %d rows\n", folder.string().c_str(), dialog.Model()->Count());
  return Save(dialog, out) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (argc == 4 && std::strcmp(argv[1], "--first-run") == 0) return FirstRun(argv[2], argv[3]);
  if (argc == 5 && std::strcmp(argv[1], "--park") == 0) return SaveParkObjects(argv[2], argv[3], argv[4]);
  if (argc == 4 && std::strcmp(argv[1], "--object") == 0) return SaveObject(argv[2], argv[3]);
  if (argc == 4 && std::strcmp(argv[1], "--tree") == 0) return SaveTree(argv[2], argv[3]);
  const bool all = argc > 1 && std::strcmp(argv[1], "--all") == 0;
  const int first = all ? 2 : 1;
  if (argc <= first) {
    std::fprintf(stderr,
                 "usage: quarvel-screenshot OUT.png [FOLDER]\n       quarvel-screenshot --all OUTDIR [FOLDER]\n"
                 "       quarvel-screenshot --first-run OUTDIR FOLDER\n"
                 "       quarvel-screenshot --park OUT.png FILE FOLDER\n"
                 "       quarvel-screenshot --object OUTDIR FILE\n"
                 "       quarvel-screenshot --tree OUT.png FOLDER\n");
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
  return SaveDialogs(dialog, out) && ok ? 0 : 1;
}
