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
// And the window as the keyboard and the status line show it, over a copy of the sample
// folder in OUTDIR/work (the archive goes there too):
//   quarvel-screenshot --keyboard OUTDIR
// Checking.png during the Check, Checked.png after it (with the Open Park button),
// KeyboardMenu.png with the menu that Shift+F10 shows at the selected row, Archived.png
// and Deleted.png after those commands, CloneHint.png with a name Windows cannot hold.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QLineEdit>
#include <QHeaderView>
#include <QPixmap>
#include <QStatusBar>
#include <QTimer>
#include <QTreeView>

#include "qt/AboutDlg.h"
#include "app/AppSettings.h"
#include "qt/BrowseEdit.h"
#include "qt/RestoreWindowRect.h"
#include "qt/ImageViewDlg.h"
#include "qt/PropertiesDlg.h"
#include "kit/SampleFolder.h"
#include "kit/SmallObjects.h"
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

// Answers every question Yes, tells nothing: the commands run as a user who agrees.
class AgreeingPrompts final : public UserPrompts {
public:
  MessageAnswer ShowMessage(std::string_view text, std::string_view, MessageIcon, MessageButtons buttons) override {
    if (buttons == MessageButtons::Ok) std::printf("told: %.*s\n", int(text.size()), text.data());
    return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Yes;
  }
  void Beep() override {}
  std::optional<std::string> ChooseFolder(std::string_view, std::string_view) override { return std::nullopt; }
};

// The window with its open context menu painted where it shows.
bool SaveWithMenu(CMainDlg& dialog, QMenu& menu, const fs::path& file) {
  QCoreApplication::processEvents();
  QPixmap picture = dialog.grab();
  const QPoint at = dialog.mapFromGlobal(menu.pos());
  QPixmap whole(std::max(picture.width(), at.x() + menu.width()), std::max(picture.height(), at.y() + menu.height()));
  whole.fill(Qt::darkGray);
  QPainter painter(&whole);
  painter.drawPixmap(0, 0, picture);
  painter.drawPixmap(at, menu.grab());
  painter.end();
  if (whole.save(QString::fromStdString(file.string()))) return true;
  std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
  return false;
}

// The row of the first custom object, the one Archive and Delete take without a second
// question; -1 when there is none.
int FirstCustomRow(CMainDlg& dialog) {
  for (int row = 0; row < dialog.Model()->Count(); ++row)
    if (dialog.Model()->EntryAt(row)->source == Custom && dialog.Model()->EntryAt(row)->status == Ok) return row;
  return -1;
}

int KeyboardAndStatus(const fs::path& out) {
  const fs::path work = out / "work";
  fs::remove_all(work);
  const fs::path folder = work / "ObjData";
  WriteSampleFolder(folder);
  fs::current_path(work);
  ResetAppSettings();
  AgreeingPrompts prompts;
  CMainDlg dialog(&prompts);
  dialog.resize(1100, 560);
  CenterWindow(&dialog);
  dialog.show();
  bool ok = true;
  // During the Check of a folder of many objects, once a good part of them is in.
  const fs::path many = work / "Many";
  fs::create_directories(many);
  WriteObjectFiles(many, 20000);
  dialog.PathBox()->setText(QString::fromStdString(many.string()));
  dialog.StartScan();
  QElapsedTimer clock;
  clock.start();
  // Until the status line has counted again after the first row.
  const QString first = QString::fromStdString(ScanProgressText(1));
  while (dialog.IsScanning() && (dialog.Model()->Count() < 1000 || dialog.StatusLine()->currentMessage() == first) &&
         clock.elapsed() < 30000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  std::printf("while checking: %s\n", dialog.StatusLine()->currentMessage().toUtf8().constData());
  // Drawn as it stands: handing on events now would deliver the rest of the Check.
  ok = dialog.grab().save(QString::fromStdString((out / "Checking.png").string())) && ok;
  while ((dialog.IsScanning() || IsScanWorkerRunning()) && clock.elapsed() < 30000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // The sample folder, sorted by file name.
  dialog.PathBox()->setText(QString::fromStdString(folder.string()));
  dialog.SortObjectList(FileColumn);
  if (!CheckFolder(dialog, folder)) ok = false;
  dialog.SelectObjectRow(3);
  dialog.ObjectList()->setFocus();
  ok = Save(dialog, out / "Checked.png") && ok;

  // Shift+F10 in the list.
  QKeyEvent shiftF10(QEvent::KeyPress, Qt::Key_F10, Qt::ShiftModifier);
  QApplication::sendEvent(dialog.ObjectList(), &shiftF10);
  QCoreApplication::processEvents();
  if (QMenu* menu = dialog.ContextMenu()) {
    ok = SaveWithMenu(dialog, *menu, out / "KeyboardMenu.png") && ok;
    menu->close();
  } else {
    std::fprintf(stderr, "Shift+F10 showed no menu\n");
    ok = false;
  }
  QCoreApplication::processEvents();

  for (const auto& [command, picture] : {std::pair{RowCommand::Archive, "Archived.png"},
                                         std::pair{RowCommand::Delete, "Deleted.png"}}) {
    const int row = FirstCustomRow(dialog);
    if (row < 0 || !dialog.SelectObjectRow(row)) {
      std::fprintf(stderr, "no custom object to %s\n", picture);
      ok = false;
      continue;
    }
    dialog.Controller().RunCommand(command);
    std::printf("%s: %s\n", picture, dialog.StatusLine()->currentMessage().toUtf8().constData());
    ok = Save(dialog, out / picture) && ok;
  }

  if (dialog.Model()->Count() > 0) {
    CCloneDlg clone(*dialog.Model()->EntryAt(0), prompts, &dialog);
    clone.NewNameBox()->setText(QStringLiteral("NEW|ONE"));
    ok = Save(clone, out / "CloneHint.png") && ok;
  }
  dialog.CloseDialog(kIdCancel);
  return ok ? 0 : 1;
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
  if (argc == 3 && std::strcmp(argv[1], "--keyboard") == 0) {
    fs::create_directories(argv[2]);
    return KeyboardAndStatus(fs::absolute(argv[2]));
  }
  if (argc == 4 && std::strcmp(argv[1], "--tree") == 0) return SaveTree(argv[2], argv[3]);
  const bool all = argc > 1 && std::strcmp(argv[1], "--all") == 0;
  const int first = all ? 2 : 1;
  if (argc <= first) {
    std::fprintf(stderr,
                 "usage: quarvel-screenshot OUT.png [FOLDER]\n       quarvel-screenshot --all OUTDIR [FOLDER]\n"
                 "       quarvel-screenshot --first-run OUTDIR FOLDER\n"
                 "       quarvel-screenshot --park OUT.png FILE FOLDER\n"
                 "       quarvel-screenshot --object OUTDIR FILE\n"
                 "       quarvel-screenshot --keyboard OUTDIR\n"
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
