// The main dialog: dropped files, the context menu, double clicks, the browse button,
// closing, the size limits and the "PANIC!" report.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QShortcut>
#include <QStatusBar>
#include <QSizeGrip>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include "GuiTestSupport.h"
#include "app/AppSettings.h"
#include "app/WindowSizing.h"
#include "kit/ListEntries.h"
#include "kit/SettingsRects.h"
#include "objfile/ObjectFile.h"
#include "qt/Artwork.h"
#include "qt/BrowseEdit.h"
#include "qt/RestoreWindowRect.h"
#include "kit/ObjectFileBuilder.h"
#include "qt/MainDlg.h"
#include "qt/ObjectListModel.h"
#include "qt/ScanEvents.h"
#include "app/ScanWorker.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

class MainDlgTest : public MainDlgFixture {
protected:
  void Scan(const fs::path& folder) {
    StartScanOf(folder);
    ASSERT_TRUE(WaitForScanEnd(*dialog));
  }
  std::vector<std::string> ListedNames() {
    std::vector<std::string> names;
    for (int i = 0; i < dialog->Model()->Count(); ++i) {
      names.push_back(fs::path(dialog->Model()->EntryAt(i)->path).filename().string());
    }
    return names;
  }
  void Drop(const std::vector<fs::path>& files) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const fs::path& file : files) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    data->setUrls(urls);
    // As a real drag does: the drop goes to the widget that took the drag's entry.
    const QPoint at(dialog->width() / 2, dialog->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog.get(), &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog.get(), &drop);
    delete data;
  }
  // A right click on the list at the first row.
  void RightClick(QContextMenuEvent::Reason reason = QContextMenuEvent::Mouse) {
    QWidget* viewport = dialog->ObjectList()->viewport();
    const QPoint at = viewport->mapTo(dialog.get(), QPoint(10, 5));
    QContextMenuEvent event(reason, at, dialog->mapToGlobal(at));
    QCoreApplication::sendEvent(dialog.get(), &event);
  }
  void DoubleClick(QPoint at) {
    QWidget* viewport = dialog->ObjectList()->viewport();
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(at), viewport->mapToGlobal(QPointF(at)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &event);
  }
};

TEST_F(MainDlgTest, DroppedFileReplacesOnlyTheRowOfTheSameFile) {
  TempFolder folder, other;
  WriteFileBytes(folder / "SC1.DAT", SmallObjectFile("SC1"));
  WriteFileBytes(folder / "AB.DAT", SmallObjectFile("AB"));
  Scan(folder.Path());
  ASSERT_EQ(dialog->Model()->Count(), 2);
  WriteFileBytes(folder / "SC_1.DAT", SmallObjectFile("SC_1"));
  WriteFileBytes(folder / "AB.DAT.bak", SmallObjectFile("ABBAK"));
  WriteFileBytes(folder / "sc1.dat", SmallObjectFile("sc1"));

  struct DropCase {
    const char* file;
    std::vector<std::string> after;  // the list's files afterwards, in order
  };
  // Start: the scan's order of SC1.DAT and AB.DAT; the case adds the rest at the end.
  std::vector<std::string> scanned = ListedNames();
  const std::string first = scanned[0], second = scanned[1];
  const DropCase cases[] = {
      {"SC_1.DAT", {first, second, "SC_1.DAT"}},
      {"AB.DAT.bak", {first, second, "SC_1.DAT", "AB.DAT.bak"}},
#ifndef _WIN32
      {"sc1.dat", {first, second, "SC_1.DAT", "AB.DAT.bak", "sc1.dat"}},
#endif
      // The same file again: its old row goes, the new one comes at the end.
      {first.c_str(), {second, "SC_1.DAT", "AB.DAT.bak",
#ifndef _WIN32
                       "sc1.dat",
#endif
                       first}},
  };
  for (const DropCase& c : cases) {
    EXPECT_TRUE(dialog->AddDroppedFile(PathText(folder / c.file).c_str()));
    EXPECT_EQ(ListedNames(), c.after) << "after dropping " << c.file;
  }
  EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(MainDlgTest, DroppedFileThatIsNoObjectIsReported) {
  TempFolder folder;
  WriteFileBytes(folder / "notes.txt", std::vector<uint8_t>{'n', 'o', 't', 'e', 's', '\n'});
  const std::string path = PathText(folder / "notes.txt");
  EXPECT_TRUE(dialog->AddDroppedFile(path.c_str()));
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, QString("Ignoring dropped file \"%1\".").arg(QString::fromStdString(path)));
  EXPECT_EQ(prompts.messages[0].caption, "Quarvel");
  EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(dialog->Model()->Count(), 0);
  EXPECT_TRUE(dialog->AddDroppedFile("")) << "an empty path is passed over";
}

TEST_F(MainDlgTest, DropOfThreeFilesSkipsTheOneThatCannotBeOpened) {
  TempFolder folder;
  WriteFileBytes(folder / "ONE.DAT", SmallObjectFile("ONE"));
  WriteFileBytes(folder / "THREE.DAT", SmallObjectFile("THREE"));
  fs::create_directory(folder / "TWO.DAT");
  Drop({folder / "ONE.DAT", folder / "TWO.DAT", folder / "THREE.DAT"});
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"ONE.DAT", "THREE.DAT"}));
  EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(MainDlgTest, DropDuringAScanIsIgnored) {
  TempFolder folder, dropped;
  WriteObjectFiles(folder.Path(), ScanChannel::kMaxInFlight + 10);
  WriteFileBytes(dropped / "DROP.DAT", SmallObjectFile("DROP"));
  dialog->PathBox()->setText(QString::fromStdString(folder.Path().string()));
  dialog->StartScan();
  ASSERT_TRUE(dialog->IsScanning());
  Drop({dropped / "DROP.DAT"});
  ASSERT_TRUE(WaitForScanEnd(*dialog));
  const std::vector<std::string> names = ListedNames();
  EXPECT_EQ(names.size(), size_t(ScanChannel::kMaxInFlight + 10));
  EXPECT_EQ(std::count(names.begin(), names.end(), "DROP.DAT"), 0);
}

TEST_F(MainDlgTest, ContextMenuOffersTheRowCommandsWithViewAsDefault) {
  TempFolder folder;
  WriteObjectFiles(folder.Path(), 3);
  Scan(folder.Path());

  RightClick();
  EXPECT_EQ(prompts.beeps, 1) << "no row selected: only a beep";
  EXPECT_EQ(dialog->ContextMenu(), nullptr);

  ASSERT_TRUE(dialog->SelectObjectRow(1));
  // The keyboard's menu key and Shift+F10 show the menu below the selected row's file name.
  QTreeView* list = dialog->ObjectList();
  const QRect file = list->visualRect(dialog->Model()->index(1, FileColumn));
  const QRect row(list->viewport()->mapToGlobal(file.topLeft()), file.size());
  const auto atTheRow = [&](QMenu* shown) {
    return shown != nullptr && shown->pos().y() >= row.top() && shown->pos().y() <= row.bottom() + 1 &&
           shown->pos().x() >= row.left() && shown->pos().x() < row.right();
  };
  RightClick(QContextMenuEvent::Keyboard);
  EXPECT_TRUE(atTheRow(dialog->ContextMenu())) << "the menu key";
  if (dialog->ContextMenu() != nullptr) dialog->ContextMenu()->close();
  ASSERT_TRUE(WaitFor([&] { return dialog->ContextMenu() == nullptr; }));
  QKeyEvent shiftF10(QEvent::KeyPress, Qt::Key_F10, Qt::ShiftModifier);
  QApplication::sendEvent(list, &shiftF10);
  EXPECT_TRUE(atTheRow(dialog->ContextMenu())) << "Shift+F10";
  if (dialog->ContextMenu() != nullptr) dialog->ContextMenu()->close();
  ASSERT_TRUE(WaitFor([&] { return dialog->ContextMenu() == nullptr; }));
  EXPECT_EQ(prompts.beeps, 1);

  RightClick();
  QMenu* menu = dialog->ContextMenu();
  ASSERT_NE(menu, nullptr);
  QStringList texts;
  for (QAction* action : menu->actions()) texts << (action->isSeparator() ? "-" : action->text());
  EXPECT_EQ(texts, QStringList({"View...", "Properties...", "&Remove", "-", "&Archive", "&Clone", "Delete"}));
  // The menu shows the key of Delete beside it.
  EXPECT_EQ(menu->actions()[6]->shortcut(), QKeySequence(Qt::Key_Delete));
  EXPECT_TRUE(menu->actions()[6]->isShortcutVisibleInContextMenu());
  ASSERT_NE(menu->defaultAction(), nullptr);
  EXPECT_EQ(menu->defaultAction()->text(), "View...");
  for (QAction* action : menu->actions()) EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();

  // Remove takes the selected row away; the file stays.
  const std::string removed = dialog->Model()->EntryAt(1)->path;
  menu->actions()[2]->trigger();
  menu->close();
  EXPECT_EQ(dialog->Model()->Count(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_NE(dialog->Model()->EntryAt(i)->path, removed);
  EXPECT_TRUE(fs::exists(removed));
  EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(MainDlgTest, CommandsWithoutASelectedRowSayNoObjectSelected) {
  TempFolder folder;
  WriteObjectFiles(folder.Path(), 2);
  Scan(folder.Path());
  void (CMainDlg::*commands[])() = {&CMainDlg::OnViewObject, &CMainDlg::OnObjectProperties,
                                    &CMainDlg::OnRemoveObject, &CMainDlg::OnArchiveObject,
                                    &CMainDlg::OnCloneObject, &CMainDlg::OnDeleteObject};
  for (auto command : commands) (dialog.get()->*command)();
  ASSERT_EQ(prompts.messages.size(), std::size(commands));
  for (const auto& message : prompts.messages) {
    EXPECT_EQ(message.text, "No object selected.");
    EXPECT_EQ(message.caption, "Quarvel");
    EXPECT_EQ(message.icon, MessageIcon::Information);
  }
  EXPECT_EQ(dialog->Model()->Count(), 2);

  // A double click on the empty part of the list with no row selected asks the same.
  prompts.messages.clear();
  DoubleClick(QPoint(10, dialog->ObjectList()->viewport()->height() - 3));
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, "No object selected.");

  // A double click on a row selects it and views it: the image viewer opens (closed here
  // at once), no message.
  prompts.messages.clear();
  QString viewerCaption;
  QTimer::singleShot(0, [&] {
    if (auto* viewer = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      viewerCaption = viewer->windowTitle();
      viewer->reject();
    }
  });
  const QRect second = dialog->ObjectList()->visualRect(dialog->Model()->index(1, 2));
  DoubleClick(second.center());
  EXPECT_EQ(dialog->SelectedRow(), 1);
  EXPECT_EQ(viewerCaption, QString("Image #1 of %1").arg(dialog->Model()->EntryAt(1)->imageCount));
  EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(MainDlgTest, EscapeAndTheCloseBoxCloseWithCancelAndStoreTheRectangle) {
  for (bool escape : {true, false}) {
    dialog = std::make_unique<CMainDlg>(&prompts);
    dialog->show();
    dialog->setGeometry(60, 40, 700, 420);
    int code = -1;
    QObject::connect(dialog.get(), &CMainDlg::Finished, [&](int c) { code = c; });
    if (escape) {
      QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QCoreApplication::sendEvent(dialog.get(), &key);
    } else {
      dialog->close();
    }
    EXPECT_EQ(code, kIdCancel) << (escape ? "Escape" : "close box");
    EXPECT_FALSE(dialog->isVisible());
    const SettingsRect& r = AppSettings.WindowPos;
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{60, 40, 760, 460}));
  }
  // The next start places the window there.
  dialog = std::make_unique<CMainDlg>(&prompts);
  EXPECT_EQ(dialog->geometry(), QRect(60, 40, 700, 420));
}

TEST_F(MainDlgTest, ClosingDuringAScanFreesTheRowsAndEndsTheWorker) {
  TempFolder folder;
  WriteObjectFiles(folder.Path(), ScanChannel::kMaxInFlight * 2);
  dialog->PathBox()->setText(QString::fromStdString(folder.Path().string()));
  dialog->StartScan();
  ASSERT_TRUE(WaitFor([&] { return dialog->Model()->Count() > 0; }));
  dialog->close();
  EXPECT_EQ(dialog->Model()->Count(), 0);
  EXPECT_TRUE(WaitForNoWorker());
  QCoreApplication::processEvents();
  EXPECT_EQ(dialog->Model()->Count(), 0) << "no row arrives after closing";
}

TEST_F(MainDlgTest, TemplateSizeIsTheLeastSizeAndTheGripGoesWhenMaximized) {
  dialog = std::make_unique<CMainDlg>(&prompts);
  const QSize least = dialog->minimumSize();
  EXPECT_EQ(dialog->size().expandedTo(least), dialog->size()) << "a first run opens at least at the template's size";
  EXPECT_GT(least.width(), least.height());
  dialog->show();
  dialog->resize(least / 2);
  EXPECT_EQ(dialog->size(), least);
  QSizeGrip* grip = dialog->findChild<QSizeGrip*>();
  ASSERT_NE(grip, nullptr);
  EXPECT_TRUE(grip->isVisible());
  dialog->showMaximized();
  QCoreApplication::processEvents();
  EXPECT_FALSE(grip->isVisible());
  dialog->showNormal();
  QCoreApplication::processEvents();
  EXPECT_TRUE(grip->isVisible());

  // The path box and the list grow with the dialog; Check keeps its size at the right.
  const QRect path = dialog->PathBox()->geometry(), check = dialog->CheckButton()->geometry();
  const QRect list = dialog->ObjectList()->geometry();
  dialog->resize(least + QSize(120, 80));
  QCoreApplication::processEvents();
  EXPECT_EQ(dialog->PathBox()->width(), path.width() + 120);
  EXPECT_EQ(dialog->CheckButton()->geometry(), check.translated(120, 0));
  EXPECT_EQ(dialog->ObjectList()->size(), list.size() + QSize(120, 80));
  EXPECT_EQ(dialog->windowTitle(), "Quarvel");
}

TEST_F(MainDlgTest, FirstRunOpensForATypicalRowAndTwentyRowsWithinTheWorkArea) {
  ResetAppSettings();
  dialog = std::make_unique<CMainDlg>(&prompts);
  const WindowSize area = SizeOf(ClientWorkArea(dialog.get()));
  EXPECT_LE(dialog->width(), area.width);
  EXPECT_LE(dialog->height(), area.height);

  // The typical row, fitted as the end of a scan fits the columns.
  ObjectEntry typical = ListEntry(Warning, Custom, 7, "/games/SCGTREES.DAT", "SCGTREES", 123456, 0,
                                  std::string(TypicalRowText(DetailsColumn)).c_str());
  const uint8_t digest[16] = {0x8f, 0x14, 0xe4, 0x5f, 0xce, 0xea, 0x16, 0x7a,
                              0x5a, 0x36, 0xde, 0xdd, 0x4b, 0xea, 0x25, 0x43};
  std::memcpy(typical.md5, digest, sizeof digest);
  dialog->AddObjectRow(typical);
  dialog->show();
  QCoreApplication::processEvents();
  dialog->AutoSizeColumns();
  QCoreApplication::processEvents();
  for (int column = SourceColumn; column < kObjectColumnCount; ++column) {
    EXPECT_EQ(dialog->Model()->index(0, column).data().toString().toStdString(), TypicalRowText(column));
  }
  QTreeView* list = dialog->ObjectList();
  if (dialog->width() < area.width) {
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << "every column of the typical row is whole";
  }
  if (dialog->height() < area.height) {
    EXPECT_GE(list->viewport()->height(), kFirstRunRows * list->sizeHintForRow(0)) << "room for twenty rows";
  }

  // A remembered rectangle still wins.
  AppSettings.WindowPos = Rect(40, 30, 740, 530);
  CMainDlg remembered(&prompts);
  EXPECT_EQ(remembered.geometry(), QRect(40, 30, 700, 500));
  ResetAppSettings();
}

TEST_F(MainDlgTest, BrowseButtonAsksForTheObjDataFolder) {
  dialog->PathBox()->setText("/old");
  prompts.folderAnswer = std::nullopt;
  emit dialog->PathBox()->browseRequested();
  EXPECT_EQ(dialog->PathBox()->text(), "/old") << "a cancelled choice changes nothing";
  prompts.folderAnswer = QString("/games/RCT2/ObjData");
  emit dialog->PathBox()->browseRequested();
  EXPECT_EQ(dialog->PathBox()->text(), "/games/RCT2/ObjData");
  EXPECT_EQ(prompts.folderTitles, std::vector<QString>({"ObjData Folder Location", "ObjData Folder Location"}));
  EXPECT_EQ(prompts.folderStarts, std::vector<QString>({"/old", "/old"})) << "it opens at the path box's folder";

  // F4 and Alt+Down in the path box open it as the button does; Down alone and Alt+F4 do not.
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool opens;
  } kKeys[] = {{Qt::Key_F4, Qt::NoModifier, true},
               {Qt::Key_Down, Qt::AltModifier, true},
               {Qt::Key_Down, Qt::NoModifier, false},
               {Qt::Key_F4, Qt::AltModifier, false}};
  for (const auto& k : kKeys) {
    const size_t asked = prompts.folderTitles.size();
    QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers);
    QApplication::sendEvent(dialog->PathBox(), &press);
    EXPECT_EQ(prompts.folderTitles.size(), asked + (k.opens ? 1 : 0)) << k.key << " " << k.modifiers.toInt();
  }
}

TEST_F(MainDlgTest, TheListsKeysDeleteAndJumpToAFileByItsName) {
  TempFolder folder;
  for (const char* name : {"BENCH1", "APPLE", "BENCH2", "CAT"})
    WriteFileBytes(folder / (std::string(name) + ".DAT"), SmallObjectFile(name));
  Scan(folder.Path());
  dialog->SortObjectList(FileColumn);
  ASSERT_EQ(ListedNames(), (std::vector<std::string>{"APPLE.DAT", "BENCH1.DAT", "BENCH2.DAT", "CAT.DAT"}));
  QTreeView* list = dialog->ObjectList();
  const auto type = [&](const QString& text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(list, &press);
  };
  // The keyboard search interval made long: every letter below adds to the text before.
  const int interval = QApplication::keyboardInputInterval();
  QApplication::setKeyboardInputInterval(600000);
  type("b");
  EXPECT_EQ(dialog->SelectedRow(), 1) << "a letter goes to the file beginning with it";
  type("e");
  type("n");
  type("c");
  type("h");
  type("2");
  EXPECT_EQ(dialog->SelectedRow(), 2) << "what is typed in a row adds up";
  QApplication::setKeyboardInputInterval(interval);

  // Delete asks first; No keeps the file, Yes deletes it and takes its row away.
  prompts.answers = {MessageAnswer::No};
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(list, &del);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].caption, "Confirm File Deletion");
  EXPECT_TRUE(fs::exists(folder / "BENCH2.DAT"));
  prompts.answers = {MessageAnswer::Yes};
  QApplication::sendEvent(list, &del);
  EXPECT_FALSE(fs::exists(folder / "BENCH2.DAT"));
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"APPLE.DAT", "BENCH1.DAT", "CAT.DAT"}));
  EXPECT_EQ(dialog->StatusLine()->currentMessage().toStdString(),
            "Deleted " + (folder.Path() / "BENCH2.DAT").string() +
                ". 4 files checked, 3 listed: 3 Ok, 0 Warning, 0 Error");
}

TEST_F(MainDlgTest, ASelectedRowShowsItsFlagUntinted) {
  TempFolder folder;
  WriteObjectFiles(folder.Path(), 3);
  Scan(folder.Path());
  QTreeView* list = dialog->ObjectList();
  // The focus elsewhere: the style's focus frame over the current row is no part of this.
  dialog->PathBox()->setFocus();
  ASSERT_TRUE(dialog->SelectObjectRow(1));
  QCoreApplication::processEvents();
  const QImage shown = list->viewport()->grab().toImage();
  // Row 0 (not selected) and row 1 (selected) both show the green flag: every pixel of
  // row 0's cell in one of the flag's own colours is the same on row 1.
  QSet<QRgb> flagColours;
  const QImage flag = FlagIcon(Ok).toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < flag.height(); ++y)
    for (int x = 0; x < flag.width(); ++x)
      if (qAlpha(flag.pixel(x, y)) == 255) flagColours.insert(flag.pixel(x, y) | 0xFF000000);
  const int scale = int(shown.devicePixelRatio());
  const QRect plainCell = list->visualRect(dialog->Model()->index(0, StatusColumn));
  const QRect selectedCell = list->visualRect(dialog->Model()->index(1, StatusColumn));
  int compared = 0, same = 0;
  for (int y = 0; y < plainCell.height(); ++y) {
    for (int x = 0; x < plainCell.width(); ++x) {
      const QRgb plain = shown.pixel((plainCell.topLeft() + QPoint(x, y)) * scale) | 0xFF000000;
      if (!flagColours.contains(plain)) continue;
      ++compared;
      if ((shown.pixel((selectedCell.topLeft() + QPoint(x, y)) * scale) | 0xFF000000) == plain) ++same;
    }
  }
  EXPECT_GT(compared, 100);
  EXPECT_EQ(same, compared) << "a tinted flag changes colour";
}

TEST_F(MainDlgTest, OpenParkIsAButtonAndCtrlO) {
  TempFolder folder;
  WriteObjectFiles(folder.Path(), 2);
  Scan(folder.Path());
  EXPECT_EQ(dialog->OpenParkButton()->text(), "Open &Park...");
  EXPECT_TRUE(dialog->OpenParkButton()->isVisible());
  dialog->OpenParkButton()->click();
  ASSERT_EQ(prompts.fileTitles, std::vector<QString>{"Open Park"});
  EXPECT_EQ(prompts.fileStarts[0].toStdString(), folder.Path().string());
  EXPECT_EQ(prompts.fileFilters[0].patterns, (std::vector<std::string>{"*.sv6", "*.sc6", "*.td6", "*.park"}));
  // Ctrl+O anywhere in the window.
  QShortcut* ctrlO = nullptr;
  for (QShortcut* shortcut : dialog->findChildren<QShortcut*>())
    if (shortcut->key() == QKeySequence(Qt::ControlModifier | Qt::Key_O)) ctrlO = shortcut;
  ASSERT_NE(ctrlO, nullptr);
  EXPECT_EQ(ctrlO->context(), Qt::WindowShortcut);
  emit ctrlO->activated();
  EXPECT_EQ(prompts.fileTitles.size(), 2u) << "Ctrl+O";
  // A file that is no park is told so.
  prompts.fileAnswer = QString::fromStdString((folder.Path() / "OBJ00000.DAT").string());
  dialog->OpenParkButton()->click();
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text.toStdString(),
            "\"" + (folder.Path() / "OBJ00000.DAT").string() + "\" is not a saved game, scenario, track design or park.");
}

TEST_F(MainDlgTest, PanicReportIsShownOnTheWindowThreadFromAnyThread) {
  ShowPanicReportThrough(prompts, "PANIC!", "Access is denied.\nat line 7 of Utility.cpp");
  std::atomic<bool> done{false};
  std::thread worker([&] {
    ShowPanicReportThrough(prompts, "PANIC!", "from the worker");
    done = true;
  });
  EXPECT_TRUE(WaitFor([&] { return done.load(); }));
  worker.join();
  ASSERT_EQ(prompts.messages.size(), 2u);
  EXPECT_EQ(prompts.messages[0].caption, "PANIC!");
  EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(prompts.messages[0].text, "Access is denied.\nat line 7 of Utility.cpp");
  EXPECT_EQ(prompts.messages[1].text, "from the worker");
}

}  // namespace
