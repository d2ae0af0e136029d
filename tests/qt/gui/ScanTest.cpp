// The Check command and the scan worker, driven through the real main dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeView>

#include "GuiTestSupport.h"
#include "app/AppSettings.h"
#include "qt/BrowseEdit.h"
#include "kit/ListTexts.h"
#include "kit/ObjectFileBuilder.h"
#include "kit/SampleFolder.h"
#include "qt/Artwork.h"
#include "qt/MainDlg.h"
#include "qt/ObjectListModel.h"
#include "qt/ScanEvents.h"
#include "app/ScanSession.h"
#include "app/ScanWorker.h"
#include "objfile/Md5.h"
#include "kit/TestSystem.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

// Runs folder checks through the real main dialog and compares its list with rows worked out apart
// from the window. A test writes files into a temporary folder, starts a scan, and lets
// WaitForScanEnd handle events until the worker's results and its end have arrived. Scans are
// numbered from 1, and result and end events carry that number so that late ones can be told
// apart. ScanChannel::kMaxInFlight limits the results the window has yet to handle, so a folder
// with more files keeps the worker busy until events are handled; several tests depend on this.
// Remembered choices live in the global AppSettings, and rebuilding `dialog` plays the part of a
// restart.
QString ExpectedSource(int32_t source) { return ExpectedSourceText(source); }
QString ExpectedType(uint32_t type) { return ExpectedTypeText(type); }
QString Grouped(uint32_t value) { return QString::fromStdString(GroupedDigits(value)); }

class ScanTest : public MainDlgFixture {
protected:
  // Returns while the scan is still running, so wait for its end before reading rows. When the
  // folder has no object files, no scan starts at all.
  void Check(const fs::path& folder) { StartScanOf(folder); }
  QString Cell(int row, int column) {
    return dialog->Model()->index(row, column).data().toString();
  }
  // The rows listed now, in list order.
  std::vector<ObjectEntry> ListedRows() {
    // Filled with copies, so the result stays usable after another scan has replaced the list.
    std::vector<ObjectEntry> rows;
    for (int i = 0; i < dialog->Model()->Count(); ++i) rows.push_back(*dialog->Model()->EntryAt(i));
    return rows;
  }
  // Order counts as well as content, since row i is compared with expected row i. A failed size
  // check leaves only this helper, and the calling test goes on.
  void ExpectSameRows(const std::vector<ObjectEntry>& expected) {
    std::vector<ObjectEntry> listed = ListedRows();
    ASSERT_EQ(listed.size(), expected.size());
    for (size_t i = 0; i < listed.size(); ++i) {
      // Compares every byte of the entry, including padding and whatever follows the end of a text
      // in its array. Both sides must therefore be filled in the same way, not merely hold equal
      // texts.
      EXPECT_EQ(std::memcmp(&listed[i], &expected[i], sizeof(ObjectEntry)), 0)
          << "row " << i << ": " << listed[i].path << " against " << expected[i].path;
    }
  }
};

TEST_F(ScanTest, CheckOfTheSampleFolderListsTheCoreRowsWithTheirTextsAndFlags) {
  TempFolder folder;
  const std::vector<SampleExpectation> written = WriteSampleFolder(folder.Path());
  std::vector<ObjectEntry> expected = CoreRows(folder.Path());
  // With no expected rows the loops below would check nothing and still pass.
  ASSERT_FALSE(expected.empty());
  // The core rows lack the name clash warnings, which depend on several files together; they are
  // added here from what the sample writer reported.
  AddSampleClashes(expected, written);

  Check(folder.Path());
  EXPECT_EQ(dialog->ScanGeneration(), 1);
  // Checked before the wait, because the window learns of the end through an event that has yet to
  // be handled.
  EXPECT_TRUE(dialog->IsScanning());
  EXPECT_FALSE(dialog->CheckButton()->isEnabled());
  ASSERT_TRUE(WaitForScanEnd(*dialog));
  EXPECT_TRUE(dialog->CheckButton()->isEnabled());
  EXPECT_TRUE(prompts.messages.empty());
  ExpectSameRows(expected);

  // Both arrays are indexed by status, so the range check in the loop must come before they are
  // used.
  bool seen[3] = {};
  uint32_t flags[3] = {};
  for (int row = 0; row < int(expected.size()); ++row) {
    const ObjectEntry& e = expected[size_t(row)];
    const std::string where = std::string("row of ") + e.path;
    EXPECT_EQ(Cell(row, 0), "") << where;
    EXPECT_EQ(Cell(row, 1), ExpectedSource(e.source)) << where;
    EXPECT_EQ(Cell(row, 2).toStdString(), fs::path(e.path).filename().string()) << where;
    // The name is taken as exactly 8 characters, so any padding is part of the expected text.
    EXPECT_EQ(Cell(row, 3), QString::fromLatin1(e.name, 8)) << where;
    EXPECT_EQ(Cell(row, 4), ExpectedType(e.type)) << where;
    EXPECT_EQ(Cell(row, 5), Grouped(e.decodedSize)) << where;
    EXPECT_EQ(Cell(row, 6), QString::fromLatin1(Md5Text(e.md5).data())) << where;
    EXPECT_EQ(Cell(row, 7), QString::fromLocal8Bit(e.details)) << where;
    const QVariant icon = dialog->Model()->index(row, 0).data(Qt::DecorationRole);
    // The flag column has no text, only this picture. A value of another type would convert to an
    // empty pixmap and make the comparison below misleading.
    ASSERT_TRUE(icon.canConvert<QPixmap>()) << where;
    EXPECT_EQ(icon.value<QPixmap>().toImage(), FlagIcon(e.status).toImage()) << where;
    if (e.status >= 0 && e.status < 3) {
      seen[e.status] = true;
      ++flags[e.status];
    }
  }
  EXPECT_TRUE(seen[Error] && seen[Warning] && seen[Ok]) << "the sample shows every flag";
  // The status line counts the flags the rows show, name clash warnings included.
  const ScanCounts shown{dialog->Controller().Scan().Counts().checked, uint32_t(expected.size()), flags[Ok],
                         flags[Warning], flags[Error]};
  // The number of checked files comes from the controller itself, so only the listed rows and the
  // three flag counts are tested independently here.
  EXPECT_EQ(dialog->StatusLine()->currentMessage().toStdString(), ScanStatusText(shown));

  // The end of the scan fitted the columns to their widest cells.
  const QFontMetrics metrics(dialog->ObjectList()->font());
  for (int row = 0; row < int(expected.size()); ++row) {
    // At least as wide, not equal, since a header or cell margins can ask for more.
    EXPECT_GE(dialog->ObjectList()->columnWidth(2), metrics.horizontalAdvance(Cell(row, 2))) << row;
    EXPECT_GE(dialog->ObjectList()->columnWidth(6), metrics.horizontalAdvance(Cell(row, 6))) << row;
  }
}

TEST_F(ScanTest, ResultsAndEndOfAnOlderGenerationChangeNothing) {
  TempFolder folder;
  WriteObjectFiles(folder.Path(), 3);
  Check(folder.Path());
  ASSERT_TRUE(WaitForScanEnd(*dialog));
  ASSERT_EQ(dialog->Model()->Count(), 3);
  // A copy, because the second scan below replaces the list that the entry belongs to.
  const ObjectEntry stray = *dialog->Model()->EntryAt(0);

  ScanResultEvent none(0, stray);
  // sendEvent delivers at once and does not take ownership, so the event can live on the stack; a
  // posted event would have to be on the heap.
  QCoreApplication::sendEvent(dialog.get(), &none);
  EXPECT_EQ(dialog->Model()->Count(), 3) << "generation 0 was never a scan";

  // A second scan: a result and the end of the first one arrive while it runs.
  Check(folder.Path());
  // The first scan is over by now, so the events built below with generation 1 are out of date
  // although their row is a real one.
  ASSERT_EQ(dialog->ScanGeneration(), 2);
  ScanResultEvent old(1, stray);
  QCoreApplication::sendEvent(dialog.get(), &old);
  ScanDoneEvent oldDone(1, 0);
  QCoreApplication::sendEvent(dialog.get(), &oldDone);
  EXPECT_TRUE(dialog->IsScanning()) << "the end of generation 1 does not end generation 2";
  ASSERT_TRUE(WaitForScanEnd(*dialog));
  // Had the stray row been taken in, there would be 4 rows instead of the 3 files in the folder.
  ExpectSameRows(CoreRows(folder.Path()));
}

TEST_F(ScanTest, SecondCheckDuringAScanOnlyBeeps) {
  TempFolder folder;
  // More files than may be in flight: the worker is still waiting for the window when
  // the second Check comes.
  WriteObjectFiles(folder.Path(), ScanChannel::kMaxInFlight + 100);
  Check(folder.Path());
  ASSERT_TRUE(IsScanWorkerRunning());
  // Called directly, since the Check button is disabled during a scan and a click on it would not
  // get here.
  dialog->StartScan();
  EXPECT_EQ(prompts.beeps, 1);
  // Still 1: the refused call neither used up a number nor disturbed the running scan, whose rows
  // are all expected below.
  EXPECT_EQ(dialog->ScanGeneration(), 1);
  EXPECT_TRUE(dialog->IsScanning());
  ASSERT_TRUE(WaitForScanEnd(*dialog));
  ExpectSameRows(CoreRows(folder.Path()));
}

TEST_F(ScanTest, BusyWindowLosesNoRows) {
  TempFolder folder;
  // During the sleep the worker can hand over at most kMaxInFlight results, so at least
  // kMaxInFlight + 50 files are left for when the window handles events again.
  WriteObjectFiles(folder.Path(), ScanChannel::kMaxInFlight * 2 + 50);
  Check(folder.Path());
  // The window thread does not look at its events for a second.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ASSERT_TRUE(WaitForScanEnd(*dialog));
  ExpectSameRows(CoreRows(folder.Path()));
  EXPECT_TRUE(dialog->CheckButton()->isEnabled());
}

TEST_F(ScanTest, WorkerEndsWhenTheWindowIsDestroyedMidScan) {
  TempFolder folder;
  WriteObjectFiles(folder.Path(), ScanChannel::kMaxInFlight * 2);
  Check(folder.Path());
  // Waits for the first row, so that the window goes away while results are really being
  // delivered.
  ASSERT_TRUE(WaitFor([&] { return dialog->Model()->Count() > 0; }));
  dialog.reset();
  // A worker waiting for the window to take its results has to be let go when that window is
  // destroyed; otherwise it would never end and this wait would fail.
  EXPECT_TRUE(WaitForNoWorker());
  // Nothing of the old scan reaches a new window.
  dialog = std::make_unique<CMainDlg>(&prompts);
  QCoreApplication::processEvents();
  EXPECT_EQ(dialog->Model()->Count(), 0);
}

TEST_F(ScanTest, FolderWithoutObjectFilesKeepsTheListAndRemembersThePath) {
  TempFolder folder, empty;
  WriteObjectFiles(folder.Path(), 2);
  // The folder is not empty, so the message must come from the lack of *.DAT files.
  WriteFileBytes(empty / "readme.txt", std::vector<uint8_t>{'h', 'i'});
  Check(folder.Path());
  ASSERT_TRUE(WaitForScanEnd(*dialog));

  Check(empty.Path());
  // No wait is needed: the folder is found to have no object files within the call, and the
  // message is already recorded.
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, "No object (*.DAT) files found.");
  EXPECT_EQ(prompts.messages[0].caption, "Quarvel");
  EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Information);
  EXPECT_EQ(dialog->Model()->Count(), 2);
  EXPECT_EQ(dialog->ScanGeneration(), 1);
  EXPECT_FALSE(dialog->IsScanning());
  // The path is remembered even though no scan started and the list still shows the other folder.
  EXPECT_EQ(std::string(AppSettings.ObjDataPath), PathText(empty.Path()));

  // A folder that does not exist says the same.
  Check(empty / "missing");
  // The recorder keeps earlier messages, so the second one brings the count to 2.
  EXPECT_EQ(prompts.messages.size(), 2u);
  EXPECT_EQ(dialog->Model()->Count(), 2);
}

TEST_F(ScanTest, FilesThatCannotBeOpenedOrAreRefusedGetNoRow) {
  TempFolder folder;
  WriteObjectFiles(folder.Path(), 3);
  WriteFileBytes(folder / "SHORT.DAT", std::vector<uint8_t>{1, 2, 3});
  // A folder whose name matches *.DAT, to show that the ending alone does not earn a row.
  fs::create_directory(folder / "FOLDER.DAT");
  // Holds the file open for writing until the test ends, so it has to be declared before the scan
  // and outlive it.
  FileHold writer(PathText(folder / "OBJ00001.DAT"), FileHold::Writer);
  ASSERT_TRUE(writer.Held());

  Check(folder.Path());
  ASSERT_TRUE(WaitForScanEnd(*dialog));
  std::vector<std::string> names;
  for (const ObjectEntry& e : ListedRows()) names.push_back(fs::path(e.path).filename().string());
  std::sort(names.begin(), names.end());
  // Of OBJ00000 to OBJ00002 the middle one is held, and neither the 3-byte file nor the folder is
  // listed, which leaves two.
  EXPECT_EQ(names, (std::vector<std::string>{"OBJ00000.DAT", "OBJ00002.DAT"}));
  EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ScanTest, CheckIsEnabledOnlyWithAPathAndNoScanRunning) {
  TempFolder folder;
  // More files than may be in flight, so the scan cannot be over when the disabled button is
  // checked below.
  WriteObjectFiles(folder.Path(), ScanChannel::kMaxInFlight + 10);
  dialog->PathBox()->setText("");
  EXPECT_FALSE(dialog->CheckButton()->isEnabled());
  dialog->StartScan();
  EXPECT_EQ(dialog->ScanGeneration(), 0) << "an empty path box starts nothing";
  EXPECT_TRUE(prompts.messages.empty());

  // The text need not name a real folder: the button asks only for a path box that is not empty.
  dialog->PathBox()->setText("x");
  EXPECT_TRUE(dialog->CheckButton()->isEnabled());
  Check(folder.Path());
  EXPECT_FALSE(dialog->CheckButton()->isEnabled());
  ASSERT_TRUE(WaitForScanEnd(*dialog));
  EXPECT_TRUE(dialog->CheckButton()->isEnabled());

  // Enter in the path box presses Check, the default button.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(dialog->PathBox(), &enter);
  EXPECT_EQ(dialog->ScanGeneration(), 2);
  // The scan started by Enter must end before the test does, since the temporary folder goes away
  // with it.
  ASSERT_TRUE(WaitForScanEnd(*dialog));
}

// The Subfolders box beside Check: it shows the remembered choice, a click is remembered
// and reaches the next Check, which then lists the files of the subfolders too.
TEST_F(ScanTest, SubfoldersBoxIsRememberedAndTakesInTheSubfolders) {
  TempFolder folder;
  fs::create_directories(folder.Path() / "sub" / "deeper");
  // The only object file lies two levels down, so a search of the top folder alone finds nothing.
  WriteObjectFiles(folder.Path() / "sub" / "deeper", 1);
  QCheckBox* box = dialog->SubfoldersBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), "&Subfolders");
  EXPECT_FALSE(box->isChecked()) << "off on a first run";
  // The horizontal position is the button's own centre, so the result depends only on whether the
  // box's vertical centre falls within the button's height.
  EXPECT_TRUE(dialog->CheckButton()->geometry().contains(dialog->CheckButton()->geometry().center().x(),
                                                        box->geometry().center().y()))
      << "beside Check, on its row";
  EXPECT_GT(box->geometry().left(), dialog->CheckButton()->geometry().right());

  Check(folder.Path());
  ASSERT_EQ(prompts.messages.size(), 1u);
  // With the box off, the message tells that there are object files further down, unlike the plain
  // one for a folder without any.
  EXPECT_EQ(prompts.messages[0].text, kObjectFilesOnlyBelow);
  EXPECT_EQ(dialog->ScanGeneration(), 0);

  box->click();
  EXPECT_TRUE(AppSettings.Subfolders) << "remembered at once, saved with the settings";
  Check(folder.Path());
  ASSERT_TRUE(WaitForScanEnd(*dialog));
  ASSERT_EQ(dialog->Model()->Count(), 1);
  EXPECT_EQ(Cell(0, FileColumn), "OBJ00000.DAT");

  // A new window shows the remembered choice.
  dialog.reset();
  dialog = std::make_unique<CMainDlg>(&prompts);
  EXPECT_TRUE(dialog->SubfoldersBox()->isChecked());
  // Clicked once more to show that switching off is remembered just as switching on is.
  dialog->SubfoldersBox()->click();
  EXPECT_FALSE(AppSettings.Subfolders);
}

TEST_F(ScanTest, StartingDialogShowsTheRememberedFolder) {
  dialog.reset();
  std::strcpy(AppSettings.ObjDataPath, "/games/ObjData");
  dialog = std::make_unique<CMainDlg>(&prompts);
  EXPECT_EQ(dialog->PathBox()->text(), "/games/ObjData");
  // The remembered path is enough to enable Check, whether or not the folder exists.
  EXPECT_TRUE(dialog->CheckButton()->isEnabled());
  EXPECT_EQ(dialog->Model()->Count(), 0) << "no scan starts by itself";
}

// The clash warnings come at the scan's end: the list is told of each row that changes
// and shows its new details and flag.
TEST_F(ScanTest, ClashWarningsReachTheListAtTheScansEnd) {
  TempFolder folder;
  // Maps each file name to the warning expected in its row, with an empty text for a file that
  // clashes with none.
  std::map<QString, QString> expected;
  for (const ClashExpectation& e : WriteClashFolder(folder.Path()))
    expected[QString::fromStdString(e.fileName)] = QString::fromStdString(e.warning);
  std::set<int> changed;
  QObject::connect(dialog->Model(), &QAbstractItemModel::dataChanged, dialog.get(),
          [&](const QModelIndex& first, const QModelIndex& last) {
            // One signal may cover a range of rows, and the set counts a row once however often it
            // is reported.
            for (int row = first.row(); row <= last.row(); ++row) changed.insert(row);
          });
  Check(folder.Path());
  ASSERT_TRUE(WaitForScanEnd(*dialog));
  ASSERT_EQ(dialog->Model()->Count(), int(expected.size()));
  for (int row = 0; row < dialog->Model()->Count(); ++row) {
    // A file name missing from the map would give an empty text here, so the row would be expected
    // to have no warning.
    const QString warning = expected[Cell(row, 2)];
    SCOPED_TRACE(Cell(row, 2).toStdString());
    EXPECT_EQ(Cell(row, 7), warning);
    // A row without a warning must not be reported at all, so one signal for the whole list would
    // fail here.
    EXPECT_EQ(changed.count(row), warning.isEmpty() ? 0u : 1u) << "the view hears of the rows that changed";
    const QVariant icon = dialog->Model()->index(row, 0).data(Qt::DecorationRole);
    EXPECT_EQ(icon.value<QPixmap>().toImage(), FlagIcon(warning.isEmpty() ? Ok : Warning).toImage());
  }
}

}  // namespace
