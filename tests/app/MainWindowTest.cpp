// The main window's rules without a window: the row commands and their context menu,
// double clicks, dropped files, the browse button and closing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

#include "AppTestSupport.h"
#include "OpsTestSupport.h"
#include "ScanTestSupport.h"
#include "app/MainWindow.h"
#include "app/StartUp.h"
#include "kit/ObjectFileBuilder.h"
#include "kit/ParkFileBuilder.h"
#include "kit/SmallObjects.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

// The window as the controller sees it; records what it is asked to do.
class FakeView final : public MainWindowView {
public:
  // Here -1 stands for no selection, which is also how every test starts. The tests write the
  // field directly to play the user's click on a row.
  int SelectedRow() const override { return selected; }
  // Refuses an index outside the current rows and leaves the old selection alone, so a controller
  // that asks for a row past the end shows up as a selection that did not move.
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
  // Nothing is timed here: the delay is only noted down, and a test that wants the timer to fire
  // calls OnProgressDue itself. The list's length therefore tells how often the controller asked.
  void ScheduleProgress(std::chrono::milliseconds delay) override { progressDelays.push_back(delay); }
  void OpenImageViewer(const ObjectEntry& entry) override { viewed.push_back(entry.path); }
  void OpenProperties(const ObjectEntry& entry) override { shownProperties.push_back(entry.path); }
  // A cancelled dialog leaves writtenPath untouched and does not run cloneWrites. An OK without
  // cloneWrites set also leaves the path as it came in, so a test can accept the dialog without
  // any copy being written.
  bool OpenCloneDialog(const ObjectEntry& entry, std::string& writtenPath) override {
    cloned.push_back(entry.path);
    if (cloneAnswer && cloneWrites) writtenPath = cloneWrites();
    return cloneAnswer;
  }
  SettingsRect WindowRect() const override { return rect; }
  // False means this front end has no such dialog, and nothing is counted then. Otherwise
  // whileParkDialog runs inside the call, as a modal dialog would, so whatever a test wants to see
  // of the flow has to be looked at in that callback.
  bool OpenParkObjects(ParkObjectsFlow& flow) override {
    if (!hasParkDialog) return false;
    ++parkDialogs;
    if (whileParkDialog) whileParkDialog(flow);
    return true;
  }

  // With this default SelectRow refuses every index; the fixture puts in the controller's own row
  // count as soon as there is a controller.
  std::function<int()> rowCount = [] { return 0; };
  bool hasParkDialog = true;
  int parkDialogs = 0;
  std::function<void(ParkObjectsFlow&)> whileParkDialog;
  int selected = -1;
  // The text of the path box. Writing it directly does not notify the controller, so a test that
  // changes it by hand has to call UpdateCheck or start a scan.
  std::string path;
  bool checkEnabled = false;
  int fits = 0, arrowUpdates = 0;
  std::vector<std::string> statusLines;
  std::vector<std::chrono::milliseconds> progressDelays;
  std::vector<std::string> viewed, shownProperties, cloned;
  bool cloneAnswer = false;
  std::function<std::string()> cloneWrites;  // writes the copy as the dialog would, gives its path
  // The rectangle the closing test expects to find in the settings afterwards; a change here has
  // to be made there too.
  SettingsRect rect = Rect(60, 40, 760, 460);
};

// Drives a real controller, with its real scan worker, against a fake view, scripted prompts and a
// queue in place of the window's messages. The worker's results reach the controller only when the
// test hands them on, so a test decides on its own thread when a row or the scan's end arrives.
// The settings are global, hence the reset before and after each test.
class MainWindowTest : public testing::Test {
protected:
  void SetUp() override {
    // The scan worker is shared by the whole process, so one left over from an earlier test has to
    // be gone before the settings are reset and a new controller is made.
    ASSERT_TRUE(WaitForNoWorker());
    ResetAppSettings();
    controller = std::make_unique<MainWindowController>(view, prompts, mailbox);
    // Set after the controller exists, because the lambda reads the rows through it at every call
    // and so follows each later change of the list.
    view.rowCount = [this] { return controller->Rows().Count(); };
  }
  void TearDown() override {
    // The controller goes first and the worker is waited for next; the settings are reset last,
    // when no worker is running any more.
    controller.reset();
    EXPECT_TRUE(WaitForNoWorker());
    ResetAppSettings();
  }
  // Runs a complete Check of the folder and returns with the rows listed. The folder goes through
  // the path box because StartScan takes no argument and reads it from there.
  void Scan(const fs::path& folder) {
    view.path = folder.string();
    controller->StartScan();
    RunToTheEnd();
  }
  // Plays the window's message loop: hands every delivery to the controller until the scan is
  // over. A fatal failure in here leaves this helper but not the test that called it, which is why
  // tests check the row count again where they depend on it.
  void RunToTheEnd() {
    ASSERT_TRUE(HandOnUntil(
        mailbox,
        [&](const QueueMailbox::Delivery& d) {
          // The generation is passed on with each delivery, so the controller can tell results of
          // the present scan from those of an earlier one.
          if (d.done) controller->OnScanDone(d.generation, d.checkedFiles);
          else controller->OnScanResult(d.generation, d.entry);
        },
        [&] { return !controller->Scan().IsScanning() && !IsScanWorkerRunning() && mailbox.Waiting() == 0; }));
  }
  // File names without their folder, in the order the rows stand, so a comparison checks the order
  // as well as the contents.
  std::vector<std::string> ListedNames() {
    std::vector<std::string> names;
    for (int i = 0; i < controller->Rows().Count(); ++i)
      names.push_back(fs::path(controller->Rows().EntryAt(i)->path).filename().string());
    return names;
  }

  FakeView view;
  ScriptedPrompts prompts;
  QueueMailbox mailbox;
  // Declared after the view, the prompts and the mailbox it is built on, so it is destroyed before
  // them. It is a pointer so that SetUp can reset the settings before the controller is made.
  std::unique_ptr<MainWindowController> controller;
};

TEST_F(MainWindowTest, CheckIsEnabledOnlyWithAPathAndNoScanRunning) {
  TempFolder folder;
  WriteObjectFiles(folder.Path(), 3);
  controller->UpdateCheck();
  EXPECT_FALSE(view.checkEnabled) << "an empty path box";
  // The test makes no folder of this name: the button depends on there being some text, and
  // whether the folder exists is found out by the Check itself.
  view.path = "x";
  controller->UpdateCheck();
  EXPECT_TRUE(view.checkEnabled);
  view.path = folder.Path().string();
  controller->StartScan();
  // No UpdateCheck is called between StartScan and this line, so starting a scan has to disable
  // the button by itself; the scan's end likewise has to enable it again.
  EXPECT_FALSE(view.checkEnabled) << "while the scan runs";
  RunToTheEnd();
  EXPECT_TRUE(view.checkEnabled);
  EXPECT_EQ(view.fits, 1) << "the scan's end fits the columns";
}

TEST_F(MainWindowTest, StatusLineCountsDuringAScanAndTellsItsCountsAtTheEnd) {
  TempFolder folder;
  WriteObjectFiles(folder.Path(), 3);
  // Three bytes are too few for an object. The file counts as checked but gets no row, which is
  // why the totals below read 4 checked and 3 listed.
  WriteFileBytes(folder / "SHORT.DAT", std::vector<uint8_t>{1, 2, 3});
  // A clock that stands still: after the first row no update is due.
  const auto now = std::chrono::steady_clock::now();
  // The clock is replaced before the scan starts, as the very first row already asks it for the
  // time.
  controller->SetProgressClock([&] { return now; });
  view.path = folder.Path().string();
  controller->StartScan();
  EXPECT_EQ(view.statusLines, std::vector<std::string>{"Checking the folder..."}) << "said when the scan starts";
  RunToTheEnd();
  EXPECT_EQ(view.statusLines, (std::vector<std::string>{"Checking the folder...",
                                                        "Checking the folder: 1 object listed so far...",
                                                        "4 files checked, 3 listed: 3 Ok, 0 Warning, 0 Error"}));
  // The rows after the first are counted once the interval is over: asked for once.
  EXPECT_EQ(view.progressDelays, std::vector<std::chrono::milliseconds>{kScanProgressInterval});
  view.statusLines.clear();
  // A timer set during the scan can fire after its end. It must not write a progress line over the
  // final counts.
  controller->OnProgressDue();
  EXPECT_TRUE(view.statusLines.empty()) << "the scan has ended: nothing to count";

  // The timer that comes while the scan runs counts what has come meanwhile.
  view.progressDelays.clear();
  controller->StartScan();
  // The three rows handed on, the end not yet: an end that comes with them waits.
  std::optional<QueueMailbox::Delivery> end;
  // Stops at three listed rows instead of at the scan's end. The end may be handed out in the same
  // round as the last row, so it is put aside in "end" rather than given to the controller.
  ASSERT_TRUE(HandOnUntil(
      mailbox,
      [&](const QueueMailbox::Delivery& d) {
        if (d.done)
          end = d;
        else
          controller->OnScanResult(d.generation, d.entry);
      },
      [&] { return controller->Rows().ListedCount() == 3; }));
  // Although the worker may be finished already, the scan counts as running until the controller
  // has been given its end.
  ASSERT_TRUE(controller->Scan().IsScanning());
  EXPECT_EQ(view.statusLines.back(), "Checking the folder: 1 object listed so far...");
  EXPECT_EQ(view.progressDelays.size(), 1u);
  controller->OnProgressDue();
  EXPECT_EQ(view.statusLines.back(), "Checking the folder: 3 objects listed so far...");
  // If the end was taken from the mailbox above it will not come a second time, and RunToTheEnd
  // would wait for it in vain. If it had not arrived yet, RunToTheEnd picks it up in the usual
  // way.
  if (end) controller->OnScanDone(end->generation, end->checkedFiles);
  RunToTheEnd();
  view.statusLines.clear();

  // A clock that moves on by the interval with every row: each row is counted.
  auto moving = now;
  // The assignment gives back the advanced time, so each reading of the clock is one interval
  // after the one before. An update is then due at every row, and three rows give three progress
  // lines.
  controller->SetProgressClock([&] { return moving += kScanProgressInterval; });
  view.statusLines.clear();
  controller->StartScan();
  RunToTheEnd();
  EXPECT_EQ(view.statusLines, (std::vector<std::string>{"Checking the folder...",
                                                        "Checking the folder: 1 object listed so far...",
                                                        "Checking the folder: 2 objects listed so far...",
                                                        "Checking the folder: 3 objects listed so far...",
                                                        "4 files checked, 3 listed: 3 Ok, 0 Warning, 0 Error"}));
  // Cuts the list to two lines, so that the size check below would notice any line added by the
  // next Check.
  view.statusLines = {view.statusLines.front(), view.statusLines.back()};

  // A Check that starts nothing leaves the line as it is.
  TempFolder empty;
  view.path = empty.Path().string();
  controller->StartScan();
  EXPECT_EQ(view.statusLines.size(), 2u);
}

TEST_F(MainWindowTest, AFolderFromTheCommandLineIsPutInThePathBoxAndChecked) {
  // An empty folder text is what a start without a folder on the command line gives: the path box
  // stays empty and no complaint is shown.
  controller->CheckFolder("");
  EXPECT_EQ(view.path, "");
  EXPECT_FALSE(controller->Scan().IsScanning());
  EXPECT_TRUE(prompts.messages.empty()) << "no folder, no Check";

  TempFolder folder;
  WriteObjectFiles(folder.Path(), 2);
  // Some other text is in the box first, to show that CheckFolder replaces it and does not merely
  // fill an empty box.
  view.path = "/somewhere/else";
  controller->CheckFolder(folder.Path().string());
  EXPECT_EQ(view.path, folder.Path().string());
  // CheckFolder returns while the scan is still running; the rows are there only after the
  // deliveries have been handed on.
  EXPECT_TRUE(controller->Scan().IsScanning());
  RunToTheEnd();
  EXPECT_EQ(controller->Rows().Count(), 2);
  // The folder is also stored in the settings, where the next start looks for the folder checked
  // last.
  EXPECT_EQ(std::string(AppSettings.ObjDataPath), folder.Path().string());
}

TEST_F(MainWindowTest, CommandsWithoutASelectedRowSayNoObjectSelected) {
  TempFolder folder;
  WriteObjectFiles(folder.Path(), 2);
  Scan(folder.Path());
  // The scan has filled the list but the selection is still -1, so all six commands have to stop
  // at the missing selection. Each gives one message, hence the 6 below.
  for (RowCommand command : {RowCommand::View, RowCommand::Properties, RowCommand::Remove, RowCommand::Archive,
                             RowCommand::Clone, RowCommand::Delete})
    controller->RunCommand(command);
  ASSERT_EQ(prompts.messages.size(), 6u);
  for (const auto& message : prompts.messages) {
    EXPECT_EQ(message.text, "No object selected.");
    EXPECT_EQ(message.caption, "Quarvel");
    EXPECT_EQ(message.icon, MessageIcon::Information);
  }
  // Delete has to notice the missing selection before it asks for confirmation; otherwise there
  // would be a question here.
  EXPECT_TRUE(prompts.questions.empty());
  EXPECT_EQ(controller->Rows().Count(), 2);

  // A double click on the empty part of the list with no row selected asks the same.
  prompts.messages.clear();
  controller->OnDoubleClick(-1);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, "No object selected.");
  // A double click on a row selects and views it.
  prompts.messages.clear();
  // The clicked row must become the selected one before the command runs, since the command works
  // on the view's selection and not on the index of the click.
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
  // The row is looked up by its image count, as its place in the list depends on the order in
  // which the folder gives its files.
  int noImages = -1;
  for (int i = 0; i < 4; ++i)
    if (controller->Rows().EntryAt(i)->imageCount == 0) noImages = i;

  view.selected = 0;
  controller->RunCommand(RowCommand::Properties);
  EXPECT_EQ(view.shownProperties.size(), 1u);

  // A clone that ends with OK scans the path box's folder again; one that is cancelled does not.
  const int32_t generation = controller->Scan().Generation();
  // The fake dialog answers Cancel unless told otherwise. The generation goes up with each scan
  // started, so an unchanged number proves that none was.
  controller->RunCommand(RowCommand::Clone);
  EXPECT_EQ(controller->Scan().Generation(), generation);
  // OK without a written path: the folder is scanned again all the same, there is just no copy to
  // select afterwards.
  view.cloneAnswer = true;
  controller->RunCommand(RowCommand::Clone);
  EXPECT_EQ(controller->Scan().Generation(), generation + 1);
  // Gives the rest of the test a finished list of rows again, after the scan that the clone
  // started.
  Scan(folder.Path());

  if (noImages >= 0) {
    view.selected = noImages;
    controller->RunCommand(RowCommand::View);
    // The messages have not been cleared since the start of the test, so a count of 1 also shows
    // that Properties and both clones raised none.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "This object does not have any images associated with it.");
    EXPECT_TRUE(view.viewed.empty());
  }

  // Remove takes the row away; the file stays.
  view.selected = 1;
  // The path is copied out beforehand, because the record belongs to the row that the command is
  // about to take away.
  const std::string removed = controller->Rows().EntryAt(1)->path;
  controller->RunCommand(RowCommand::Remove);
  EXPECT_EQ(controller->Rows().Count(), 3);
  EXPECT_TRUE(fs::exists(removed));
}

TEST_F(MainWindowTest, ContextMenuNeedsASelectedRowAndAPoint) {
  using Answer = MainWindowController::ContextMenuAnswer;
  // One blank record is enough: the answers depend on whether a row is selected and where the menu
  // was asked for, not on what the row holds.
  controller->Rows().Append(ObjectEntry{});
  using Request = MainWindowController::ContextMenuRequest;
  for (const Request request : {Request::AtPoint, Request::Outside, Request::Keyboard})
    EXPECT_EQ(controller->OnContextMenu(request), Answer::Beep);
  EXPECT_EQ(prompts.beeps, 3) << "no row selected: only a beep, however asked";
  view.selected = 0;
  EXPECT_EQ(controller->OnContextMenu(Request::Keyboard), Answer::ShowAtRow) << "the menu key shows it at the row";
  // With a row selected, a click outside is left to others without a sound; the count of beeps
  // below still stands at 3.
  EXPECT_EQ(controller->OnContextMenu(Request::Outside), Answer::NotHere);
  EXPECT_EQ(controller->OnContextMenu(Request::AtPoint), Answer::Show);
  EXPECT_EQ(prompts.beeps, 3);

  std::vector<std::string> texts;
  // An item without text is a separator and is written as "-". A shortcut key follows its text
  // after a tab, as in "Delete\tDel", so texts, order and keys are compared in one go.
  for (const ContextMenuItem& item : kContextMenu)
    texts.push_back(item.text == nullptr ? "-" : std::string(item.text) + (item.key ? std::string("\t") + item.key : ""));
  EXPECT_EQ(texts, (std::vector<std::string>{"View...", "Properties...", "&Remove", "-", "&Archive", "&Clone",
                                             "Delete\tDel"}));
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
  // The scan and the drop both use the link's name. If only the scan resolved it, the two paths
  // would differ as text and the same file would get a second row.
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
  // A folder with the name of an object file: neither the scan nor a drop may take it for one.
  fs::create_directory(folder / "TWO.DAT");
  Scan(folder.Path());
  // The order is taken from the scan instead of being assumed, and the expectations below are
  // written in terms of it.
  const std::vector<std::string> scanned = ListedNames();
  ASSERT_EQ(scanned.size(), 2u);

  // True here means that the next dropped file may follow, not that this one was listed. A skipped
  // folder, an empty path and an ignored file all give true; only a closed window gives false.
  EXPECT_TRUE(controller->AddDroppedFile((folder / "TWO.DAT").c_str())) << "a folder is skipped silently";
  EXPECT_TRUE(controller->AddDroppedFile("")) << "an empty path is passed over";
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_EQ(ListedNames(), scanned);

  // Dropping the first of two rows makes the move visible: the order [0, 1] becomes [1, 0]. With
  // the last row the list would look the same whether or not the row had been replaced.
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
  // Holds however fast the worker is, as nothing is handed on between the start and RunToTheEnd.
  ASSERT_TRUE(controller->Scan().IsScanning());
  EXPECT_FALSE(controller->AcceptsDrop(true));
  RunToTheEnd();
}

// A dropped .parkobj or .json file is checked as OpenRCT2's own object and listed like a
// dropped DAT file, replacing its own row; Remove takes such a row.
TEST_F(MainWindowTest, DroppedOpenRct2FilesAreCheckedAsOpenRct2Objects) {
  TempFolder folder;
  WriteFileBytes(folder / "SC1.DAT", SmallObjectFile("SC1"));
  const std::string object = R"({"id": "x.ride.test", "objectType": "ride", "version": "1.0.0"})";
  // The extension is in capitals, so the scan and the drop both have to ignore letter case when
  // they tell the format from the name.
  WriteFileBytes(folder / "ride.JSON", std::vector<uint8_t>(object.begin(), object.end()));
  // Just the four bytes that open a ZIP archive and nothing after them. The file is no usable
  // object, yet it is still listed and keeps the format of its extension.
  WriteFileBytes(folder / "ride.parkobj", std::vector<uint8_t>{'P', 'K', 3, 4});
  Scan(folder.Path());
  ASSERT_EQ(controller->Rows().Count(), 3);

  for (const char* name : {"ride.JSON", "ride.parkobj"}) {
    EXPECT_TRUE(controller->AddDroppedFile((folder / name).c_str()));
    ASSERT_EQ(controller->Rows().Count(), 3) << name << " replaces its row";
    // A replaced row goes to the end, so with three rows the file just dropped is found at index 2
    // in both rounds.
    const ObjectEntry& last = *controller->Rows().EntryAt(2);
    EXPECT_EQ(fs::path(last.path).filename().string(), name);
    EXPECT_EQ(last.format, std::string(name) == "ride.JSON" ? JsonFormat : ParkObjFormat) << name;
  }
  controller->Rows().Remove(controller->Rows().EntryAt(2));
  EXPECT_EQ(controller->Rows().Count(), 2);
}

TEST_F(MainWindowTest, BrowseButtonAsksForTheObjDataFolder) {
  view.path = "/old";
  // The scripted prompts have no folder to give yet, which counts as a cancelled picker.
  controller->OnBrowseFolder();
  EXPECT_EQ(view.path, "/old") << "a cancelled choice changes nothing";
  prompts.folderAnswer = "/games/RCT2/ObjData";
  controller->OnBrowseFolder();
  EXPECT_EQ(view.path, "/games/RCT2/ObjData");
  EXPECT_EQ(prompts.folderTitles, std::vector<std::string>({"ObjData Folder Location", "ObjData Folder Location"}));
  // The second picker opens at /old as well, because the cancelled first one left the path box
  // alone.
  EXPECT_EQ(prompts.folderStarts, std::vector<std::string>({"/old", "/old"})) << "the picker opens at the path box's folder";
}

TEST_F(MainWindowTest, CloseStoresTheRectangleFreesTheRowsAndGivesTheExitCodeOnce) {
  TempFolder folder;
  // Twice as many files as may be in flight at a time, so the window is closed in the middle of a
  // scan and not after it.
  WriteObjectFiles(folder.Path(), ScanChannel::kMaxInFlight * 2);
  view.path = folder.Path().string();
  controller->StartScan();
  // Waits for the first row and no longer: the list must hold something that Close can clear,
  // while more results are still on their way.
  ASSERT_TRUE(HandOnUntil(mailbox,
                          [&](const QueueMailbox::Delivery& d) {
                            if (!d.done) controller->OnScanResult(d.generation, d.entry);
                          },
                          [&] { return controller->Rows().Count() > 0; }));
  // Closing stops the scan, empties the rows, stores the rectangle and fixes the exit code. True
  // tells that this call did the closing.
  EXPECT_TRUE(controller->Close(kIdCancel));
  EXPECT_EQ(controller->ExitCode(), kIdCancel);
  EXPECT_EQ(AppSettings.WindowPos, Rect(60, 40, 760, 460));
  EXPECT_EQ(controller->Rows().Count(), 0);
  EXPECT_TRUE(WaitForNoWorker());
  // Whatever the worker had posted before it stopped is handed on now, as a window's queue might
  // still do after the close. The controller has to drop it, or rows would appear in a cleared
  // list.
  mailbox.HandOn([&](const QueueMailbox::Delivery& d) {
    if (d.done) controller->OnScanDone(d.generation, d.checkedFiles);
    else controller->OnScanResult(d.generation, d.entry);
  });
  EXPECT_EQ(controller->Rows().Count(), 0) << "no row arrives after closing";
  EXPECT_FALSE(controller->AddDroppedFile((folder / "OBJ00000.DAT").c_str())) << "no drop after closing";
  // A second close with another code must change nothing: the answer is false and the exit code
  // stays kIdCancel.
  EXPECT_FALSE(controller->Close(kIdOk));
  EXPECT_EQ(controller->ExitCode(), kIdCancel) << "the first close decides";
}

TEST_F(MainWindowTest, SortClicksMoveTheArrows) {
  // Added in descending order, so the first click has to move a row and its effect cannot be
  // mistaken for the order they were added in.
  for (const char* path : {"/b/B.DAT", "/a/A.DAT"}) {
    ObjectEntry e{};
    std::strcpy(e.path, path);
    controller->Rows().Append(e);
  }
  controller->SortObjectList(FileColumn);
  EXPECT_EQ(view.arrowUpdates, 1);
  EXPECT_STREQ(controller->Rows().EntryAt(0)->path, "/a/A.DAT");
  EXPECT_EQ(controller->Rows().ArrowOf(FileColumn), SortArrow::Up);
  // A second click on the same column turns the order round, from Up to Down; the arrow and the
  // rows must change together.
  controller->SortObjectList(FileColumn);
  EXPECT_EQ(controller->Rows().ArrowOf(FileColumn), SortArrow::Down);
  EXPECT_STREQ(controller->Rows().EntryAt(0)->path, "/b/B.DAT");
}

// Files of the scanned folder whose objects share a name: warned of once the scan has
// ended, and kept true as rows are removed and files dropped.
TEST_F(MainWindowTest, NameClashesAreFoundAtTheScansEndAndFollowTheRows) {
  TempFolder folder;
  std::map<std::string, std::string> expected;
  // Maps each file name to the details its row should show, with an empty text for a file that
  // clashes with none. The map is kept up to date below as files come and go, and the whole list
  // is compared with it each time.
  for (const ClashExpectation& e : WriteClashFolder(folder.Path())) expected[e.fileName] = e.warning;
  // COPY_C's own check finds something too: that stays first.
  std::vector<uint8_t> bytes = ReadFileBytes(folder / "COPY_C.DAT");
  // One byte more than the object needs gives COPY_C a warning of its own. It also makes its bytes
  // differ from the other copies, so it shares their name without being a duplicate of them.
  bytes.push_back(0);
  WriteFileBytes(folder / "COPY_C.DAT", bytes);
  const std::string tooLarge = "File size too large (extra bytes ignored)";
  // The check's own finding comes first and the clash is added after " / ", so neither text hides
  // the other.
  expected["COPY_C.DAT"] = tooLarge + " / " + expected["COPY_C.DAT"];

  ObjectRows& rows = controller->Rows();
  // Collects the details of all rows by file name and on the way checks two rules for every row:
  // the cell's text equals the record's, and the status is Ok exactly when there are no details,
  // otherwise Warning.
  const auto Details = [&] {
    std::map<std::string, std::string> details;
    for (int row = 0; row < rows.Count(); ++row) {
      const ObjectEntry& entry = *rows.EntryAt(row);
      const std::string text(FieldView(entry.details));
      details[fs::path(entry.path).filename().string()] = text;
      EXPECT_EQ(rows.CellText(row, DetailsColumn), text) << "the row's text follows its record";
      EXPECT_EQ(entry.status, text.empty() ? Ok : Warning) << entry.path;
    }
    return details;
  };
  // Gives -1 for a file without a row. Used as a selection, that means none, so a wrong name makes
  // the Remove below do nothing and the next comparison fail.
  const auto Row = [&](const char* file) {
    for (int row = 0; row < rows.Count(); ++row)
      if (fs::path(rows.EntryAt(row)->path).filename() == file) return row;
    return -1;
  };

  // While the rows come in nothing is compared; the end of the scan finds the clashes.
  view.path = folder.Path().string();
  controller->StartScan();
  // Zero stands for "no end yet". The end's values are kept back so that the rows can be looked at
  // first in the state before any comparison.
  int32_t done = 0;
  uint32_t checkedFiles = 0;
  ASSERT_TRUE(HandOnUntil(
      mailbox,
      [&](const QueueMailbox::Delivery& d) {
        if (!d.done) return controller->OnScanResult(d.generation, d.entry);
        done = d.generation;
        checkedFiles = d.checkedFiles;
      },
      [&] { return done != 0; }));
  std::map<std::string, std::string> checked;
  // Before the end, COPY_C's extra byte is the one thing found; all other rows must still be
  // without details.
  for (const auto& [file, warning] : expected) checked[file] = file == "COPY_C.DAT" ? tooLarge : "";
  EXPECT_EQ(Details(), checked);
  controller->OnScanDone(done, checkedFiles);
  EXPECT_EQ(Details(), expected);
  // The status line counts the rows by the flags they show now, the clashes' Warnings in.
  ScanCounts shown{checkedFiles, uint32_t(expected.size())};
  // Starts from the files checked and the rows listed, then adds each row to one of two counters:
  // no details to Ok, some details to Warning.
  for (const auto& [file, details] : expected) ++(details.empty() ? shown.ok : shown.warnings);
  // COPY_C alone would give one warning from its own check. More than one proves that warnings
  // from clashes are part of the count.
  ASSERT_GT(shown.warnings, 1u);
  ASSERT_FALSE(view.statusLines.empty());
  EXPECT_EQ(view.statusLines.back(), ScanStatusText(shown));

  // A row removed (the file deleted or archived ends the same way): its name's warnings
  // are made again from the rows that stay, back to the check's own result when none is left.
  fs::remove(folder / "COPY_B.DAT");
  view.selected = Row("COPY_B.DAT");
  controller->RunCommand(RowCommand::Remove);
  expected.erase("COPY_B.DAT");
  // COPY_A loses its duplicate with COPY_B, but COPY_C still has the same name with other bytes,
  // so the weaker wording takes over.
  expected["COPY_A.DAT"] = "Same object name as COPY_C.DAT";
  EXPECT_EQ(Details(), expected);
  view.selected = Row("COPY_C.DAT");
  controller->RunCommand(RowCommand::Remove);
  // Only the row goes; COPY_C.DAT stays in the folder, which is why the new scan at the end lists
  // it again.
  expected.erase("COPY_C.DAT");
  expected["COPY_A.DAT"] = "";
  EXPECT_EQ(Details(), expected);

  // A dropped copy clashes; dropped again it replaces its row and is warned of once; a
  // file of the name in another folder does not clash.
  WriteFileBytes(folder / "COPY_D.DAT", ReadFileBytes(folder / "COPY_A.DAT"));
  const std::string elsewhere = (folder.Path() / "elsewhere" / "TWIN.DAT").string();
  fs::create_directory(folder.Path() / "elsewhere");
  WriteFileBytes(elsewhere, ReadFileBytes(folder / "COPY_A.DAT"));
  // COPY_D is dropped twice on purpose: if its old row stayed, COPY_A would have two partners and
  // the list one row too many. TWIN has the same bytes, but lies in another folder.
  for (const std::string& file : {folder / "COPY_D.DAT", folder / "COPY_D.DAT", elsewhere})
    EXPECT_TRUE(controller->AddDroppedFile(file.c_str()));
  expected["COPY_A.DAT"] = "Duplicate of COPY_D.DAT";
  expected["COPY_D.DAT"] = "Duplicate of COPY_A.DAT";
  expected["TWIN.DAT"] = "";
  EXPECT_EQ(Details(), expected);
  EXPECT_TRUE(prompts.messages.empty());

  // A new scan starts from the checks again.
  controller->StartScan();
  RunToTheEnd();
  // TWIN goes because the scan does not look into the subfolder, and COPY_C is back because its
  // file was never deleted. COPY_A now shares its name with both others and still reports the
  // duplicate, which comes before a mere shared name.
  expected.erase("TWIN.DAT");
  expected["COPY_C.DAT"] = tooLarge + " / Same object name as COPY_A.DAT";
  EXPECT_EQ(Details(), expected);
}

// A saved game, scenario, track design or OpenRCT2 park dropped onto the window, told by
// its content, opens the Park Objects dialog over the folder last scanned; its button
// writes into that folder and the dialog follows the scan that comes after.
TEST_F(MainWindowTest, DroppedParksOpenTheParkObjectsDialog) {
  TempFolder folder;
  // One object lies in the folder and the other exists only inside the saved game, so the two rows
  // of the dialog can have different statuses.
  const std::vector<uint8_t> here = KitObjectFile("HERE", 1), carried = KitObjectFile("CARRIED", 2);
  WriteFileBytes(folder / "HERE.DAT", here);
  SavedGameParts recipe;
  recipe.packed = {carried};
  recipe.listSlots[0] = EntryOfObjectFile(here);
  recipe.listSlots[1] = EntryOfObjectFile(carried);
  const std::string park = folder / "saved game.bin";  // the name does not matter
  WriteFileBytes(park, BuildSavedGame(recipe));
  // Writes each row as name and status in the order shown. The order matters: rows that are
  // Missing or Packed stand ahead of those that are Present.
  const auto Statuses = [](const ParkObjectsFlow& flow) {
    std::vector<std::string> statuses;
    for (int row = 0; row < flow.RowCount(); ++row)
      statuses.push_back(flow.RowAt(row)->cells[NeedNameColumn] + " " + flow.RowAt(row)->cells[NeedStatusColumn]);
    return statuses;
  };

  // Before any scan: an empty folder.
  view.whileParkDialog = [&](ParkObjectsFlow& flow) {
    EXPECT_EQ(controller->OpenParkFlow(), &flow);
    // HERE.DAT is on the disk, but no folder has been scanned yet, so it counts as Missing. There
    // is also no folder to extract into, hence no Extract.
    EXPECT_EQ(Statuses(flow), (std::vector<std::string>{"HERE Missing", "CARRIED Packed"}));
    EXPECT_FALSE(flow.CanExtract());
  };
  EXPECT_TRUE(controller->AddDroppedFile(park.c_str()));
  EXPECT_EQ(view.parkDialogs, 1);
  // The controller knows the flow just as long as the dialog is open; afterwards there is none for
  // a scan's end to update.
  EXPECT_EQ(controller->OpenParkFlow(), nullptr);
  EXPECT_EQ(controller->Rows().Count(), 0) << "a park gets no row";

  Scan(folder.Path());
  // The path box now names another folder than the one scanned. The statuses and the extraction
  // have to go by the scanned folder, not by this text.
  view.path = "/somewhere/else";
  view.whileParkDialog = [&](ParkObjectsFlow& flow) {
    EXPECT_EQ(Statuses(flow), (std::vector<std::string>{"CARRIED Packed", "HERE Present"}));
    view.statusLines.clear();
    // Writes CARRIED.DAT into the scanned folder and starts a scan of it. That scan runs while the
    // dialog is still open, so its deliveries are handed on from inside this callback.
    flow.Extract();
    // The folder scanned is checked again, and named in the path box; the status line
    // follows that scan as it follows the Check.
    EXPECT_TRUE(controller->Scan().IsScanning());
    EXPECT_EQ(view.path, folder.Path().string());
    EXPECT_EQ(view.statusLines, std::vector<std::string>{"Checking the folder..."});
    RunToTheEnd();
    EXPECT_EQ(view.statusLines.back(), "2 files checked, 2 listed: 2 Ok, 0 Warning, 0 Error");
    // The open flow has picked up the new rows at the scan's end. With both Present, neither comes
    // ahead for its status, and HERE is first again.
    EXPECT_EQ(Statuses(flow), (std::vector<std::string>{"HERE Present", "CARRIED Present"}));
    EXPECT_EQ(flow.RowAt(1)->cells[NeedFileColumn], "CARRIED.DAT");
  };
  EXPECT_TRUE(controller->AddDroppedFile(park.c_str()));
  EXPECT_EQ(view.parkDialogs, 2);
  // The extracted file must equal the original byte for byte, not merely hold an object of the
  // same name.
  EXPECT_EQ(ReadFileBytes(folder / "CARRIED.DAT"), carried);
  EXPECT_EQ(ListedNames().size(), 2u);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].caption, "Extract Packed Objects");

  // One of those kinds that cannot be read says why; a front end without the dialog
  // ignores the file as it ignores any file that is not an object.
  TrackDesignParts rct1;
  rct1.constant = 108156;
  const std::string td4 = folder / "ride.td4";
  WriteFileBytes(td4, BuildTrackDesign(rct1));
  EXPECT_TRUE(controller->AddDroppedFile(td4.c_str()));
  ASSERT_EQ(prompts.messages.size(), 2u);
  EXPECT_EQ(prompts.messages[1].text, "The dropped file \"" + td4 +
                                          "\" cannot be read: An RCT1 track design (TD4): only RCT2 track designs "
                                          "(TD6) are read.");
  EXPECT_EQ(prompts.messages[1].icon, MessageIcon::Error);
  // OpenParkObjects now answers false, and the controller falls back to the message for files that
  // are no objects. The dialog count below stays at 2.
  view.hasParkDialog = false;
  EXPECT_TRUE(controller->AddDroppedFile(park.c_str()));
  ASSERT_EQ(prompts.messages.size(), 3u);
  EXPECT_EQ(prompts.messages[2].text, "Ignoring dropped file \"" + park + "\".");
  EXPECT_EQ(view.parkDialogs, 2);
}

}  // namespace

namespace {

std::vector<std::string> FileNames(ObjectRows& rows) {
  std::vector<std::string> names;
  for (int i = 0; i < rows.Count(); ++i) names.push_back(ObjectRows::FileText(rows.EntryAt(i)->path));
  return names;
}

}  // namespace

TEST_F(MainWindowTest, AScanEndsSortedByTheColumnSortedLast) {
  TempFolder folder;
  WriteObjectFiles(folder.Path(), 4);
  Scan(folder.Path());
  controller->SortObjectList(FileColumn);
  // The second click on the column turns the order to descending, which differs from the order in
  // which the scan lists the files; only then can the test tell whether the scan's end sorted
  // them.
  controller->SortObjectList(FileColumn);  // descending
  const std::vector<std::string> descending{"OBJ00003.DAT", "OBJ00002.DAT", "OBJ00001.DAT", "OBJ00000.DAT"};
  ASSERT_EQ(FileNames(controller->Rows()), descending);
  const int arrows = view.arrowUpdates;
  // A new file and a new scan: the rows come in folder order and end in the arrow's order.
  WriteFileBytes(folder / "OBJ00009.DAT", SmallObjectFile("OBJ00009", 9));
  Scan(folder.Path());
  std::vector<std::string> expected = descending;
  expected.insert(expected.begin(), "OBJ00009.DAT");
  EXPECT_EQ(FileNames(controller->Rows()), expected);
  EXPECT_EQ(controller->Rows().ArrowOf(FileColumn), SortArrow::Down);
  // The scan's end has to refresh the arrows too, without a click on a column.
  EXPECT_GT(view.arrowUpdates, arrows);
}

TEST_F(MainWindowTest, RowCommandsTellTheStatusLineWhatTheyDidAndCountTheRowsLeft) {
  TempFolder folder, working;
  WriteObjectFiles(folder.Path(), 5);
  Scan(folder.Path());
  controller->SortObjectList(FileColumn);
  const fs::path before = fs::current_path();
  // Archive writes its file into the current folder, so the test moves to one of its own and goes
  // back at the end.
  fs::current_path(working.Path());
  // Asked of the system again instead of using working.Path(), as the system may give the same
  // folder in a resolved form, and the message is compared letter by letter.
  const std::string archive = (fs::current_path() / "Quarvel Archive.zip").string();

  struct Case {
    RowCommand command;
    std::deque<bool> answers;  // to the questions asked
    std::string file;          // the row's file, the first one
    std::string said;
  };
  const std::vector<Case> cases = {
      {RowCommand::Remove, {}, "OBJ00000.DAT", "Removed OBJ00000.DAT from the list; the file stays."},
      {RowCommand::Delete, {false}, "OBJ00001.DAT", ""},  // answered No: nothing done, nothing said
      {RowCommand::Delete, {true}, "OBJ00001.DAT", "Deleted " + (folder.Path() / "OBJ00001.DAT").string() + "."},
      {RowCommand::Archive, {}, "OBJ00002.DAT", "Archived OBJ00002.DAT into " + archive + "."},
  };
  int listed = 5;
  for (const Case& c : cases) {
    // Fresh prompts with this case's answers are assigned into the same object, the one the
    // controller was given in SetUp.
    prompts = ScriptedPrompts(c.answers);
    view.selected = 0;
    ASSERT_EQ(ObjectRows::FileText(controller->Rows().EntryAt(0)->path), c.file);
    view.statusLines.clear();
    controller->RunCommand(c.command);
    if (c.said.empty()) {
      EXPECT_TRUE(view.statusLines.empty()) << c.file;
      continue;
    }
    // Goes 4, 3, 2 over the three commands that take a row. The 5 files checked stay as they were,
    // since that number belongs to the scan and not to the rows left.
    --listed;
    EXPECT_EQ(view.selected, 0) << "the next row takes the place of the one that went";
    ASSERT_EQ(view.statusLines.size(), 1u) << c.said;
    EXPECT_EQ(view.statusLines[0], c.said + " 5 files checked, " + std::to_string(listed) + " listed: " +
                                       std::to_string(listed) + " Ok, 0 Warning, 0 Error");
  }
  EXPECT_TRUE(fs::exists(folder / "OBJ00000.DAT"));
  EXPECT_FALSE(fs::exists(folder / "OBJ00001.DAT"));
  // Unlike Remove, Archive takes the file itself out of the folder, and the object is then found
  // in the archive.
  EXPECT_FALSE(fs::exists(folder / "OBJ00002.DAT"));
  EXPECT_TRUE(fs::exists(archive));
  // The last row taken away: the one before it is selected.
  ASSERT_EQ(controller->Rows().Count(), 2);
  // The last of two rows has no next one to take its place at index 1, so the selection has to
  // fall back to 0 instead of pointing past the end.
  view.selected = 1;
  controller->RunCommand(RowCommand::Remove);
  EXPECT_EQ(view.selected, 0);
  fs::current_path(before);
}

TEST_F(MainWindowTest, ACloneIsSelectedOnceTheScanAfterItHasListedIt) {
  TempFolder folder;
  WriteObjectFiles(folder.Path(), 5);
  Scan(folder.Path());
  view.selected = 0;
  view.cloneAnswer = true;
  // Plays the dialog's part of writing the copy into the folder. The path it gives back is what
  // the controller later looks for among the rows.
  view.cloneWrites = [&] {
    const fs::path copy = folder / "AAAAAA.DAT";
    WriteFileBytes(copy, SmallObjectFile("AAAAAA", 7));
    return copy.string();
  };
  controller->SortObjectList(FileColumn);
  controller->SortObjectList(FileColumn);  // descending: the copy comes last
  // Puts the selection at the opposite end from where the copy will appear, so a selection left
  // unchanged cannot pass for a right one.
  view.selected = 0;
  controller->RunCommand(RowCommand::Clone);
  // The copy has no row yet at this point; it can be selected only after this scan has listed and
  // sorted the files.
  ASSERT_TRUE(controller->Scan().IsScanning());
  RunToTheEnd();
  ASSERT_EQ(controller->Rows().Count(), 6);
  // Six rows in descending order put AAAAAA at index 5. A selection made as the row came in,
  // before the sort, could point at another file.
  EXPECT_EQ(view.selected, 5);
  EXPECT_EQ(ObjectRows::FileText(controller->Rows().EntryAt(view.selected)->path), "AAAAAA.DAT");
}

TEST_F(MainWindowTest, AFolderThatDoesNotExistIsToldFromAnEmptyOneAndFromAFile) {
  TempFolder folder;
  WriteFileBytes(folder / "notes.txt", std::vector<uint8_t>{'x'});
  fs::create_directories(folder / "empty");
  // Three ways for a Check to have nothing to do, each with its own message. In all of them
  // StartScan answers false and no scan starts.
  const struct {
    fs::path path;
    std::string said;
  } cases[] = {
      {folder.Path() / "missing", "The folder \"" + (folder.Path() / "missing").string() + "\" does not exist."},
      {folder.Path() / "empty", "No object (*.DAT) files found."},
      {folder.Path() / "notes.txt", "\"" + (folder.Path() / "notes.txt").string() + "\" is not a folder."},
  };
  for (const auto& c : cases) {
    prompts.messages.clear();
    view.path = c.path.string();
    EXPECT_FALSE(controller->StartScan());
    ASSERT_EQ(prompts.messages.size(), 1u) << c.path;
    EXPECT_EQ(prompts.messages[0].text, c.said);
    EXPECT_EQ(std::string(AppSettings.ObjDataPath), c.path.string()) << "remembered as the Check's folder";
  }
}

TEST_F(MainWindowTest, OpenParkOffersParksAndShowsTheChosenOne) {
  TempFolder folder;
  const std::vector<uint8_t> here = KitObjectFile("HERE", 1);
  WriteFileBytes(folder / "HERE.DAT", here);
  SavedGameParts recipe;
  recipe.listSlots[0] = EntryOfObjectFile(here);
  const std::string park = folder / "Park.SV6";
  WriteFileBytes(park, BuildSavedGame(recipe));
  WriteFileBytes(folder / "notes.txt", std::vector<uint8_t>{'x', 'y'});
  Scan(folder.Path());

  // No file answer has been set, so the picker is cancelled; its title, start folder and filter
  // are recorded all the same.
  controller->OpenPark();  // cancelled
  EXPECT_EQ(view.parkDialogs, 0);
  ASSERT_EQ(prompts.fileTitles, std::vector<std::string>{"Open Park"});
  EXPECT_EQ(prompts.fileStarts[0], folder.Path().string()) << "it opens at the folder checked";
  EXPECT_EQ(prompts.fileFilters[0].patterns, (std::vector<std::string>{"*.sv6", "*.sc6", "*.td6", "*.park"}));

  std::vector<std::string> statuses;
  view.whileParkDialog = [&](ParkObjectsFlow& flow) {
    for (int row = 0; row < flow.RowCount(); ++row)
      statuses.push_back(flow.RowAt(row)->cells[NeedNameColumn] + " " + flow.RowAt(row)->cells[NeedStatusColumn]);
  };
  // The picker's answer stays set until it is changed, so each OpenPark below sets its own file
  // first.
  prompts.fileAnswer = park;
  controller->OpenPark();
  EXPECT_EQ(view.parkDialogs, 1);
  EXPECT_EQ(statuses, std::vector<std::string>{"HERE Present"});
  EXPECT_TRUE(prompts.messages.empty());

  // What is no park is told so, and never checked as an object file.
  prompts.fileAnswer = (folder.Path() / "notes.txt").string();
  controller->OpenPark();
  // A sound object file, even one listed already. Dropped onto the window it would be checked and
  // get a row, but Open Park refuses it, and the list keeps its single row.
  prompts.fileAnswer = (folder.Path() / "HERE.DAT").string();
  controller->OpenPark();
  EXPECT_EQ(view.parkDialogs, 1);
  ASSERT_EQ(prompts.messages.size(), 2u);
  EXPECT_EQ(prompts.messages[0].text,
            "\"" + (folder.Path() / "notes.txt").string() + "\" is not a saved game, scenario, track design or park.");
  EXPECT_EQ(prompts.messages[1].text,
            "\"" + (folder.Path() / "HERE.DAT").string() + "\" is not a saved game, scenario, track design or park.");
  EXPECT_EQ(controller->Rows().Count(), 1);
}

TEST_F(MainWindowTest, AParkOnTheCommandLineOpensOverTheFolderCheckedLastAndIsNeverTheFolder) {
  TempFolder folder;
  const std::vector<uint8_t> here = KitObjectFile("HERE", 1);
  WriteFileBytes(folder / "HERE.DAT", here);
  SavedGameParts recipe;
  recipe.listSlots[0] = EntryOfObjectFile(here);
  const std::string park = folder / "jungle.sv6";
  WriteFileBytes(park, BuildSavedGame(recipe));
  // Puts the folder into the settings as an earlier Check would have left it. The size limit keeps
  // the text and its end mark inside the field.
  std::snprintf(AppSettings.ObjDataPath, sizeof AppSettings.ObjDataPath, "%s", folder.Path().string().c_str());

  const char* argv[] = {"quarvel", park.c_str()};
  const StartArguments start = StartArgumentsOf(2, argv);
  EXPECT_EQ(start.file, park);
  EXPECT_EQ(start.folder, "");

  std::vector<std::string> statuses;
  // Starts as true, so the false expected below can only come from the callback having run after
  // the scan's end.
  bool scanning = true;
  view.whileParkDialog = [&](ParkObjectsFlow& flow) {
    scanning = controller->Scan().IsScanning();
    for (int row = 0; row < flow.RowCount(); ++row)
      statuses.push_back(flow.RowAt(row)->cells[NeedNameColumn] + " " + flow.RowAt(row)->cells[NeedStatusColumn]);
  };
  // Starts two things in order: first the scan of the remembered folder, then, once that is over,
  // the dialog for the park. Opened earlier, the dialog could not yet show HERE as Present.
  controller->Start(start);
  EXPECT_EQ(view.path, folder.Path().string()) << "the folder checked last is checked first";
  EXPECT_EQ(view.parkDialogs, 0) << "the dialog waits for the scan";
  RunToTheEnd();
  EXPECT_EQ(view.parkDialogs, 1);
  EXPECT_FALSE(scanning);
  EXPECT_EQ(statuses, std::vector<std::string>{"HERE Present"});
  EXPECT_EQ(std::string(AppSettings.ObjDataPath), folder.Path().string()) << "the park is never the folder";

  // With no folder checked before, the dialog opens at once.
  std::memset(AppSettings.ObjDataPath, 0, sizeof AppSettings.ObjDataPath);
  view.path.clear();
  controller->Start(start);
  // No deliveries are handed on after Start here, so the dialog must have opened within the call.
  EXPECT_EQ(view.parkDialogs, 2);
  EXPECT_EQ(std::string(AppSettings.ObjDataPath), "");
  EXPECT_EQ(view.path, "");

  // A folder on the command line is checked as before.
  const std::string folderText = folder.Path().string();
  const char* folderArgv[] = {"quarvel", folderText.c_str()};
  EXPECT_EQ(StartArgumentsOf(2, folderArgv).folder, folder.Path().string());
  EXPECT_EQ(StartArgumentsOf(2, folderArgv).file, "");
}

TEST_F(MainWindowTest, TypeAheadGoesToTheNextFileBeginningWithWhatWasTyped) {
  TempFolder folder;
  for (const char* name : {"BENCH1", "apple", "BENCH2", "CAT", "Bird"})
    WriteFileBytes(folder / (std::string(name) + ".DAT"), SmallObjectFile(name, 0));
  Scan(folder.Path());
  // The sort ignores letter case: by plain byte values the capitals would come first and "apple"
  // last.
  controller->SortObjectList(FileColumn);  // apple, BENCH1, BENCH2, Bird, CAT
  ASSERT_EQ(FileNames(controller->Rows()),
            (std::vector<std::string>{"apple.DAT", "BENCH1.DAT", "BENCH2.DAT", "Bird.DAT", "CAT.DAT"}));
  // With "continued" false the search begins after the selected row; with true it begins at that
  // row, so that typing on can keep the match. From row 3, "b" passes CAT and apple and finds
  // BENCH1 at 1; from row 1, "bi" passes both BENCH files and finds Bird at 3.
  const struct {
    int selected;
    std::string typed;
    bool continued;
    int found;
  } cases[] = {
      {-1, "b", false, 1},  // nothing selected: from the first row
      {1, "b", false, 2},   // the same letter again: the next one
      {3, "b", false, 1},   // past the last: round to the first
      {1, "be", true, 1},   // a longer text stays where it matches
      {1, "bi", true, 3},
      {0, "C", false, 4},   // letter case ignored
      {0, "A", false, 0},   // only itself: stays
      {2, "x", false, -1},  // nothing: the selection stays
      {2, "", false, -1},
  };
  for (const auto& c : cases) {
    view.selected = c.selected;
    EXPECT_EQ(controller->TypeAhead(c.typed, c.continued), c.found) << c.typed << " from " << c.selected;
    // The selection moves only on a match. For an answer of -1 the row selected before has to be
    // kept.
    EXPECT_EQ(view.selected, c.found >= 0 ? c.found : c.selected) << c.typed;
  }
}
