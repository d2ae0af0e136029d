// The main window's rules without a window: the row commands and their context menu,
// double clicks, dropped files, the browse button and closing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "AppTestSupport.h"
#include "OpsTestSupport.h"
#include "ScanTestSupport.h"
#include "app/MainWindow.h"
#include "kit/ObjectFileBuilder.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

// The window as the controller sees it; records what it is asked to do.
class FakeView final : public MainWindowView {
public:
  int SelectedRow() const override { return selected; }
  bool SelectRow(int index) override {
    if (index < 0 || index >= rowCount()) return false;
    selected = index;
    return true;
  }
  std::string PathText() const override { return path; }
  void SetPathText(const std::string& text) override { path = text; }
  void EnableCheck(bool enabled) override { checkEnabled = enabled; }
  void FitColumns() override { ++fits; }
  void ShowScanStatus(const std::string& text) override { statusLines.push_back(text); }
  void ShowSortArrows() override { ++arrowUpdates; }
  void OpenImageViewer(const ObjectEntry& entry) override { viewed.push_back(entry.path); }
  void OpenProperties(const ObjectEntry& entry) override { shownProperties.push_back(entry.path); }
  bool OpenCloneDialog(const ObjectEntry& entry) override {
    cloned.push_back(entry.path);
    return cloneAnswer;
  }
  SettingsRect WindowRect() const override { return rect; }

  std::function<int()> rowCount = [] { return 0; };
  int selected = -1;
  std::string path;
  bool checkEnabled = false;
  int fits = 0, arrowUpdates = 0;
  std::vector<std::string> statusLines;
  std::vector<std::string> viewed, shownProperties, cloned;
  bool cloneAnswer = false;
  SettingsRect rect = Rect(60, 40, 760, 460);
};

class MainWindowTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(WaitForNoWorker());
    ResetAppSettings();
    controller = std::make_unique<MainWindowController>(view, prompts, mailbox);
    view.rowCount = [this] { return controller->Rows().Count(); };
  }
  void TearDown() override {
    controller.reset();
    EXPECT_TRUE(WaitForNoWorker());
    ResetAppSettings();
  }
  void Scan(const fs::path& folder) {
    view.path = folder.string();
    controller->StartScan();
    RunToTheEnd();
  }
  void RunToTheEnd() {
    ASSERT_TRUE(HandOnUntil(
        mailbox,
        [&](const QueueMailbox::Delivery& d) {
          if (d.done) controller->OnScanDone(d.generation, d.checkedFiles);
          else controller->OnScanResult(d.generation, d.entry);
        },
        [&] { return !controller->Scan().IsScanning() && !IsScanWorkerRunning() && mailbox.Waiting() == 0; }));
  }
  std::vector<std::string> ListedNames() {
    std::vector<std::string> names;
    for (int i = 0; i < controller->Rows().Count(); ++i)
      names.push_back(fs::path(controller->Rows().EntryAt(i)->path).filename().string());
    return names;
  }

  FakeView view;
  ScriptedPrompts prompts;
  QueueMailbox mailbox;
  std::unique_ptr<MainWindowController> controller;
};

TEST_F(MainWindowTest, CheckIsEnabledOnlyWithAPathAndNoScanRunning) {
  TempFolder folder;
  WriteObjectFiles(folder.Path(), 3);
  controller->UpdateCheck();
  EXPECT_FALSE(view.checkEnabled) << "an empty path box";
  view.path = "x";
  controller->UpdateCheck();
  EXPECT_TRUE(view.checkEnabled);
  view.path = folder.Path().string();
  controller->StartScan();
  EXPECT_FALSE(view.checkEnabled) << "while the scan runs";
  RunToTheEnd();
  EXPECT_TRUE(view.checkEnabled);
  EXPECT_EQ(view.fits, 1) << "the scan's end fits the columns";
}

TEST_F(MainWindowTest, StatusLineIsEmptyDuringAScanAndTellsItsCountsAtTheEnd) {
  TempFolder folder;
  WriteObjectFiles(folder.Path(), 3);
  WriteFileBytes(folder / "SHORT.DAT", std::vector<uint8_t>{1, 2, 3});
  view.path = folder.Path().string();
  controller->StartScan();
  EXPECT_EQ(view.statusLines, std::vector<std::string>{""}) << "cleared when the scan starts";
  RunToTheEnd();
  EXPECT_EQ(view.statusLines, (std::vector<std::string>{"", "4 files checked, 3 listed: 3 Ok, 0 Warning, 0 Error"}));

  // A Check that starts nothing leaves the line as it is.
  TempFolder empty;
  view.path = empty.Path().string();
  controller->StartScan();
  EXPECT_EQ(view.statusLines.size(), 2u);
}

TEST_F(MainWindowTest, AFolderFromTheCommandLineIsPutInThePathBoxAndChecked) {
  controller->CheckFolder("");
  EXPECT_EQ(view.path, "");
  EXPECT_FALSE(controller->Scan().IsScanning());
  EXPECT_TRUE(prompts.messages.empty()) << "no folder, no Check";

  TempFolder folder;
  WriteObjectFiles(folder.Path(), 2);
  view.path = "/somewhere/else";
  controller->CheckFolder(folder.Path().string());
  EXPECT_EQ(view.path, folder.Path().string());
  EXPECT_TRUE(controller->Scan().IsScanning());
  RunToTheEnd();
  EXPECT_EQ(controller->Rows().Count(), 2);
  EXPECT_EQ(std::string(AppSettings.ObjDataPath), folder.Path().string());
}

TEST_F(MainWindowTest, CommandsWithoutASelectedRowSayNoObjectSelected) {
  TempFolder folder;
  WriteObjectFiles(folder.Path(), 2);
  Scan(folder.Path());
  for (RowCommand command : {RowCommand::View, RowCommand::Properties, RowCommand::Remove, RowCommand::Archive,
                             RowCommand::Clone, RowCommand::Delete})
    controller->RunCommand(command);
  ASSERT_EQ(prompts.messages.size(), 6u);
  for (const auto& message : prompts.messages) {
    EXPECT_EQ(message.text, "No object selected.");
    EXPECT_EQ(message.caption, "Quarvel");
    EXPECT_EQ(message.icon, MessageIcon::Information);
  }
  EXPECT_TRUE(prompts.questions.empty());
  EXPECT_EQ(controller->Rows().Count(), 2);

  // A double click on the empty part of the list with no row selected asks the same.
  prompts.messages.clear();
  controller->OnDoubleClick(-1);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, "No object selected.");
  // A double click on a row selects and views it.
  prompts.messages.clear();
  controller->OnDoubleClick(1);
  EXPECT_EQ(view.selected, 1);
  EXPECT_EQ(view.viewed, std::vector<std::string>{controller->Rows().EntryAt(1)->path});
  EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(MainWindowTest, RowCommandsGoWhereTheyBelong) {
  TempFolder folder;
  WriteObjectFiles(folder.Path(), 3);
  WriteObject(folder / "NOIMAGES.DAT", 1, kSourceCodeCustom, "QVNOIMG");
  Scan(folder.Path());
  ASSERT_EQ(controller->Rows().Count(), 4);
  int noImages = -1;
  for (int i = 0; i < 4; ++i)
    if (controller->Rows().EntryAt(i)->imageCount == 0) noImages = i;

  view.selected = 0;
  controller->RunCommand(RowCommand::Properties);
  EXPECT_EQ(view.shownProperties.size(), 1u);

  // A clone that ends with OK scans the path box's folder again; one that is cancelled does not.
  const int32_t generation = controller->Scan().Generation();
  controller->RunCommand(RowCommand::Clone);
  EXPECT_EQ(controller->Scan().Generation(), generation);
  view.cloneAnswer = true;
  controller->RunCommand(RowCommand::Clone);
  EXPECT_EQ(controller->Scan().Generation(), generation + 1);
  Scan(folder.Path());

  if (noImages >= 0) {
    view.selected = noImages;
    controller->RunCommand(RowCommand::View);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "This object does not have any images associated with it.");
    EXPECT_TRUE(view.viewed.empty());
  }

  // Remove takes the row away; the file stays.
  view.selected = 1;
  const std::string removed = controller->Rows().EntryAt(1)->path;
  controller->RunCommand(RowCommand::Remove);
  EXPECT_EQ(controller->Rows().Count(), 3);
  EXPECT_TRUE(fs::exists(removed));
}

TEST_F(MainWindowTest, ContextMenuNeedsASelectedRowAndAPoint) {
  using Answer = MainWindowController::ContextMenuAnswer;
  controller->Rows().Append(ObjectEntry{});
  EXPECT_EQ(controller->OnContextMenu(true), Answer::Beep);
  EXPECT_EQ(prompts.beeps, 1) << "no row selected: only a beep";
  view.selected = 0;
  EXPECT_EQ(controller->OnContextMenu(false), Answer::NotHere) << "the keyboard's menu key shows no menu";
  EXPECT_EQ(controller->OnContextMenu(true), Answer::Show);
  EXPECT_EQ(prompts.beeps, 1);

  std::vector<std::string> texts;
  for (const ContextMenuItem& item : kContextMenu) texts.push_back(item.text != nullptr ? item.text : "-");
  EXPECT_EQ(texts, (std::vector<std::string>{"View...", "Properties...", "&Remove", "-", "&Archive", "&Clone",
                                             "Delete"}));
  EXPECT_EQ(kDefaultRowCommand, RowCommand::View);
}

// A file dropped under another name of its folder (a link to it) is the file the scan
// listed: its folder is resolved as the scan resolves it.
TEST_F(MainWindowTest, DroppedFileNamedThroughALinkReplacesItsRow) {
  if (!UsersMakeFolderLinks()) GTEST_SKIP() << "no links to folders here";
  TempFolder folder;
  fs::create_directory(folder.Path() / "real");
  WriteFileBytes(folder.Path() / "real" / "SC1.DAT", SmallObjectFile("SC1"));
  fs::create_directory_symlink(folder.Path() / "real", folder.Path() / "link");
  Scan(folder.Path() / "link");
  ASSERT_EQ(ListedNames().size(), 1u);
  EXPECT_TRUE(controller->AddDroppedFile((folder.Path() / "link" / "SC1.DAT").string().c_str()));
  EXPECT_EQ(ListedNames().size(), 1u) << "the same file: no second row";
  EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(MainWindowTest, DroppedFilesAreCheckedAndReplaceTheRowOfTheSameFile) {
  TempFolder folder;
  WriteFileBytes(folder / "SC1.DAT", SmallObjectFile("SC1"));
  WriteFileBytes(folder / "AB.DAT", SmallObjectFile("AB"));
  WriteFileBytes(folder / "notes.txt", std::vector<uint8_t>{'n', 'o', 't', 'e', 's', '\n'});
  fs::create_directory(folder / "TWO.DAT");
  Scan(folder.Path());
  const std::vector<std::string> scanned = ListedNames();
  ASSERT_EQ(scanned.size(), 2u);

  EXPECT_TRUE(controller->AddDroppedFile((folder / "TWO.DAT").c_str())) << "a folder is skipped silently";
  EXPECT_TRUE(controller->AddDroppedFile("")) << "an empty path is passed over";
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_EQ(ListedNames(), scanned);

  EXPECT_TRUE(controller->AddDroppedFile((folder / scanned[0]).c_str()));
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{scanned[1], scanned[0]})) << "the old row goes, the new one comes last";

  const std::string notes = folder / "notes.txt";
  EXPECT_TRUE(controller->AddDroppedFile(notes.c_str()));
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, "Ignoring dropped file \"" + notes + "\".");
  EXPECT_EQ(prompts.messages[0].caption, "Quarvel");
  EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);

  // Drops are taken only inside the window and while no scan runs.
  EXPECT_TRUE(controller->AcceptsDrop(true));
  EXPECT_FALSE(controller->AcceptsDrop(false));
  WriteObjectFiles(folder.Path(), ScanChannel::kMaxInFlight + 10);
  controller->StartScan();
  ASSERT_TRUE(controller->Scan().IsScanning());
  EXPECT_FALSE(controller->AcceptsDrop(true));
  RunToTheEnd();
}

TEST_F(MainWindowTest, BrowseButtonAsksForTheObjDataFolder) {
  view.path = "/old";
  controller->OnBrowseFolder();
  EXPECT_EQ(view.path, "/old") << "a cancelled choice changes nothing";
  prompts.folderAnswer = "/games/RCT2/ObjData";
  controller->OnBrowseFolder();
  EXPECT_EQ(view.path, "/games/RCT2/ObjData");
  EXPECT_EQ(prompts.folderTitles, std::vector<std::string>({"ObjData Folder Location", "ObjData Folder Location"}));
}

TEST_F(MainWindowTest, CloseStoresTheRectangleFreesTheRowsAndGivesTheExitCodeOnce) {
  TempFolder folder;
  WriteObjectFiles(folder.Path(), ScanChannel::kMaxInFlight * 2);
  view.path = folder.Path().string();
  controller->StartScan();
  ASSERT_TRUE(HandOnUntil(mailbox,
                          [&](const QueueMailbox::Delivery& d) {
                            if (!d.done) controller->OnScanResult(d.generation, d.entry);
                          },
                          [&] { return controller->Rows().Count() > 0; }));
  EXPECT_TRUE(controller->Close(kIdCancel));
  EXPECT_EQ(controller->ExitCode(), kIdCancel);
  EXPECT_EQ(AppSettings.WindowPos, Rect(60, 40, 760, 460));
  EXPECT_EQ(controller->Rows().Count(), 0);
  EXPECT_TRUE(WaitForNoWorker());
  mailbox.HandOn([&](const QueueMailbox::Delivery& d) {
    if (d.done) controller->OnScanDone(d.generation, d.checkedFiles);
    else controller->OnScanResult(d.generation, d.entry);
  });
  EXPECT_EQ(controller->Rows().Count(), 0) << "no row arrives after closing";
  EXPECT_FALSE(controller->AddDroppedFile((folder / "OBJ00000.DAT").c_str())) << "no drop after closing";
  EXPECT_FALSE(controller->Close(kIdOk));
  EXPECT_EQ(controller->ExitCode(), kIdCancel) << "the first close decides";
}

TEST_F(MainWindowTest, SortClicksMoveTheArrows) {
  for (const char* path : {"/b/B.DAT", "/a/A.DAT"}) {
    ObjectEntry e{};
    std::strcpy(e.path, path);
    controller->Rows().Append(e);
  }
  controller->SortObjectList(FileColumn);
  EXPECT_EQ(view.arrowUpdates, 1);
  EXPECT_STREQ(controller->Rows().EntryAt(0)->path, "/a/A.DAT");
  EXPECT_EQ(controller->Rows().ArrowOf(FileColumn), SortArrow::Up);
  controller->SortObjectList(FileColumn);
  EXPECT_EQ(controller->Rows().ArrowOf(FileColumn), SortArrow::Down);
  EXPECT_STREQ(controller->Rows().EntryAt(0)->path, "/b/B.DAT");
}

}  // namespace
