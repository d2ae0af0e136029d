// The window program's run: settings in before the dialog, options applied, the dialog
// closed by Escape giving the exit code, settings out after the loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QStatusBar>
#include <QTimer>
#include <QTreeView>

#include "GuiTestSupport.h"
#include "kit/ObjectFileBuilder.h"
#include "kit/ParkFileBuilder.h"
#include "app/AppSettings.h"
#include "qt/BrowseEdit.h"
#include "app/SettingsStore.h"
#include "qt/MainDlg.h"
#include "qt/ObjectListModel.h"
#include "qt/WindowProgram.h"

using namespace quarvel;

namespace {

// Runs the whole window program in process: each test prepares the settings file at the default
// path, hands RunWindowProgram an argv of its own and looks at the dialog in a callback. The
// callback copies what it sees into locals and closes the dialog, and the exit code, AppSettings
// and the saved file are judged after the call has returned. The settings file and the global
// AppSettings outlive a test, so each one writes or removes the file before its run and resets
// AppSettings at its end. WaitForNoWorker comes first, so that no worker of an earlier test is
// still busy.
TEST(WindowProgram, RunsBetweenLoadingAndSavingTheSettingsAndExitsWithTheClosingCommand) {
  ASSERT_TRUE(WaitForNoWorker());
  ScriptedPrompts prompts;
  const QString path = QString::fromLocal8Bit(CSettingsStore::DefaultPath("Quarvel"));
  {
    // The block ends the file's life, which flushes and closes it before the program reads the
    // same path.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write("<QUARVEL><Options><WindowPos>30 50 430 750</WindowPos>"
               "<ObjDataPath>/games/RCT2/ObjData</ObjDataPath></Options></QUARVEL>");
  }
  const char* const argv[] = {"quarvel", "-custom", "-language:0x0C", "-nogrid"};
  QString shownPath;
  QRect shownRect;
  // Each local starts with a value the test does not expect, so a callback that never ran could
  // not pass.
  bool custom = false, grid = true, scanning = true;
  int32_t language = -1;
  const int code = RunWindowProgram(int(std::size(argv)), argv, [&](CMainDlg& dialog) {
    shownPath = dialog.PathBox()->text();
    shownRect = dialog.geometry();
    custom = AppSettings.custom;
    grid = AppSettings.grid;
    language = AppSettings.language;
    scanning = dialog.IsScanning();
    dialog.setGeometry(40, 20, 720, 410);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers at once and takes no ownership, so the key event can live on the stack
    // and Escape is handled before the callback returns.
    QCoreApplication::sendEvent(&dialog, &escape);
  }, &prompts);
  EXPECT_EQ(code, kIdCancel);
  EXPECT_EQ(shownPath, "/games/RCT2/ObjData");
  EXPECT_FALSE(scanning) << "no folder named: no scan starts by itself";
  // Top 30, left 50, bottom 430 and right 750 give x 50, y 30, width 750 - 50 = 700 and height 430
  // - 30 = 400.
  EXPECT_EQ(shownRect, QRect(50, 30, 700, 400)) << "stored as top left bottom right";
  EXPECT_TRUE(custom);
  EXPECT_FALSE(grid);
  EXPECT_EQ(language, 12);
  EXPECT_TRUE(prompts.messages.empty());

  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray saved = file.readAll();
  // The way back: x 40, y 20, 720 wide and 410 high are stored as top 20, left 40, bottom 20 + 410
  // = 430 and right 40 + 720 = 760.
  EXPECT_TRUE(saved.contains("<WindowPos>20 40 430 760</WindowPos>")) << saved.toStdString();
  EXPECT_TRUE(saved.contains("<ObjDataPath>/games/RCT2/ObjData</ObjDataPath>")) << saved.toStdString();
  EXPECT_FALSE(saved.contains("custom")) << "options are never stored";
  ResetAppSettings();
}

TEST(WindowProgram, ChecksTheFolderNamedOnTheCommandLineAtOnce) {
  ASSERT_TRUE(WaitForNoWorker());
  // With no settings file, the folder shown can come only from the command line. A file that is
  // not there is fine, as the result is not looked at.
  QFile::remove(QString::fromLocal8Bit(CSettingsStore::DefaultPath("Quarvel")));
  TempFolder folder;
  WriteObjectFiles(folder.Path(), 3);
  const std::string named = PathText(folder.Path());
  ScriptedPrompts prompts;
  // argv borrows the characters of named, which therefore has to outlive the run.
  const char* const argv[] = {"quarvel", "-nogrid", named.c_str()};
  QString shownPath;
  int rows = -1;
  QString status;
  const int code = RunWindowProgram(int(std::size(argv)), argv, [&](CMainDlg& dialog) {
    shownPath = dialog.PathBox()->text();
    // EXPECT rather than ASSERT: a failed ASSERT would leave the lambda before CloseDialog is
    // reached.
    EXPECT_TRUE(dialog.IsScanning()) << "the Check has started";
    // The row count and the status line are final only after the scan, so they are read after this
    // wait.
    EXPECT_TRUE(WaitForScanEnd(dialog));
    rows = dialog.Model()->Count();
    status = dialog.StatusLine()->currentMessage();
    dialog.CloseDialog(kIdOk);
  }, &prompts);
  EXPECT_EQ(code, kIdOk);
  EXPECT_EQ(shownPath.toStdString(), named);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(status, "3 files checked, 3 listed: 3 Ok, 0 Warning, 0 Error");
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_EQ(std::string(AppSettings.ObjDataPath), named) << "remembered as the folder last checked";
  ResetAppSettings();
}

TEST(WindowProgram, AParkOnTheCommandLineOpensOverTheFolderCheckedLastAndIsNeverTheFolder) {
  ASSERT_TRUE(WaitForNoWorker());
  const QString settings = QString::fromLocal8Bit(CSettingsStore::DefaultPath("Quarvel"));
  TempFolder folder, files;
  WriteObjectFiles(folder.Path(), 3);
  const std::string last = PathText(folder.Path());
  {
    QFile file(settings);
    // WriteOnly alone also truncates in Qt, so nothing of an earlier test's settings remains.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString("<QUARVEL><Options><ObjDataPath>" + last + "</ObjDataPath></Options></QUARVEL>"));
  }
  SavedGameParts recipe;
  // The park lies in a second temporary folder, apart from the three object files that are
  // scanned.
  const std::string park = PathText(files.Path() / "jungle.SV6");
  WriteFileBytes(park, BuildSavedGame(recipe));
  ScriptedPrompts prompts;
  const char* const argv[] = {"quarvel", park.c_str()};
  QString shownPath, parkCaption;
  bool scanning = false;
  const int code = RunWindowProgram(int(std::size(argv)), argv, [&](CMainDlg& dialog) {
    shownPath = dialog.PathBox()->text();
    scanning = dialog.IsScanning();
    // The Park Objects dialog opens once the scan has ended, modal; a timer, which runs in
    // its loop, closes it.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      // The main dialog may itself be the active modal widget, so it is ruled out; closing it here
      // would end the run too early.
      if (QWidget* shown = QApplication::activeModalWidget(); shown != nullptr && shown != &dialog) {
        parkCaption = shown->windowTitle();
        shown->close();
      }
    });
    closer.start(10);
    // The caption is taken before the close, so a caption that is no longer empty means that the
    // park's dialog was seen and told to close.
    EXPECT_TRUE(WaitFor([&] { return !parkCaption.isEmpty(); }));
    closer.stop();
    dialog.CloseDialog(kIdOk);
  }, &prompts);
  EXPECT_EQ(code, kIdOk);
  EXPECT_EQ(shownPath.toStdString(), last) << "the folder checked last is checked first";
  EXPECT_TRUE(scanning);
  EXPECT_EQ(parkCaption, "Park Objects");
  EXPECT_EQ(std::string(AppSettings.ObjDataPath), last) << "the park is never the folder";
  QFile saved(settings);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_FALSE(saved.readAll().contains("jungle"));
  ResetAppSettings();
}

}  // namespace
