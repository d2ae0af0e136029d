// The Check command and the scan worker without a window: generations, the bounded
// channel, the end that always comes, and a window that goes away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>

#include "OpsTestSupport.h"
#include "ScanTestSupport.h"
#include "app/AppSettings.h"
#include "app/ObjectRows.h"
#include "app/ScanSession.h"
#include "kit/ObjectFileBuilder.h"
#include "kit/SampleFolder.h"
#include "kit/SmallObjects.h"
#include "platform/FolderSearch.h"
#include "kit/TestSystem.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

class ScanSessionTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(WaitForNoWorker());
    ResetAppSettings();
    session = std::make_unique<ScanSession>(rows, prompts, mailbox);
  }
  void TearDown() override {
    session.reset();
    EXPECT_TRUE(WaitForNoWorker());
    ResetAppSettings();
  }
  // The window thread's part: every delivery to the session, as the front end does it.
  void Take(const QueueMailbox::Delivery& delivery) {
    if (delivery.done) {
      if (session->OnDone(delivery.generation, delivery.checkedFiles)) ++fitted;
    } else {
      session->OnResult(delivery.generation, delivery.entry);
    }
  }
  bool RunToTheEnd() {
    return HandOnUntil(mailbox, [&](const auto& d) { Take(d); },
                       [&] { return !session->IsScanning() && !IsScanWorkerRunning() && mailbox.Waiting() == 0; });
  }
  void ExpectRows(const std::vector<ObjectEntry>& expected) {
    ASSERT_EQ(rows.Count(), int(expected.size()));
    for (int i = 0; i < rows.Count(); ++i) {
      EXPECT_EQ(std::memcmp(rows.EntryAt(i), &expected[size_t(i)], sizeof(ObjectEntry)), 0)
          << "row " << i << ": " << rows.EntryAt(i)->path;
    }
  }

  ObjectRows rows;
  ScriptedPrompts prompts;
  QueueMailbox mailbox;
  std::unique_ptr<ScanSession> session;
  int fitted = 0;
};

TEST_F(ScanSessionTest, FirstScanIsGenerationOneAndListsTheCoreRowsInFolderOrder) {
  TempFolder folder;
  WriteObjectFiles(folder.Path(), 5);
  WriteFileBytes(folder / "SHORT.DAT", std::vector<uint8_t>{1, 2, 3});
  fs::create_directory(folder / "FOLDER.DAT");
  EXPECT_TRUE(session->CheckEnabled(true));
  EXPECT_FALSE(session->CheckEnabled(false));

  ASSERT_TRUE(session->StartScan(folder.Path().string(), VerifyOptions{}));
  EXPECT_EQ(session->Generation(), 1);
  EXPECT_TRUE(session->IsScanning());
  EXPECT_FALSE(session->CheckEnabled(true)) << "no Check while a scan runs";
  ASSERT_TRUE(RunToTheEnd());
  EXPECT_EQ(fitted, 1) << "the end of the scan fits the columns once";
  EXPECT_TRUE(session->CheckEnabled(true));
  ExpectRows(CoreRows(folder.Path()));
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_EQ(std::string(AppSettings.ObjDataPath), folder.Path().string());
}

TEST_F(ScanSessionTest, ResultsAndEndOfAnOlderGenerationChangeNothing) {
  TempFolder folder;
  WriteObjectFiles(folder.Path(), 3);
  // Before the first scan: generation 0 is no scan's.
  ObjectEntry early{};
  session->OnResult(0, early);
  EXPECT_FALSE(session->OnDone(0, 0));
  EXPECT_EQ(rows.Count(), 0) << "a result of generation 0 before any scan";
  ASSERT_TRUE(session->StartScan(folder.Path().string(), VerifyOptions{}));
  ASSERT_TRUE(RunToTheEnd());
  const ObjectEntry stray = *rows.EntryAt(0);

  session->OnResult(0, stray);
  EXPECT_EQ(rows.Count(), 3) << "generation 0 was never a scan";

  ASSERT_TRUE(session->StartScan(folder.Path().string(), VerifyOptions{}));
  ASSERT_EQ(session->Generation(), 2);
  session->OnResult(1, stray);
  EXPECT_FALSE(session->OnDone(1, 0));
  EXPECT_TRUE(session->IsScanning()) << "the end of generation 1 does not end generation 2";
  ASSERT_TRUE(RunToTheEnd());
  ExpectRows(CoreRows(folder.Path()));
}

TEST_F(ScanSessionTest, SecondCheckDuringAScanOnlyBeeps) {
  TempFolder folder;
  // More files than may be in flight: the worker waits for the window when the second
  // Check comes.
  WriteObjectFiles(folder.Path(), ScanChannel::kMaxInFlight + 100);
  ASSERT_TRUE(session->StartScan(folder.Path().string(), VerifyOptions{}));
  ASSERT_TRUE(IsScanWorkerRunning());
  EXPECT_FALSE(session->StartScan(folder.Path().string(), VerifyOptions{}));
  EXPECT_EQ(prompts.beeps, 1);
  EXPECT_EQ(session->Generation(), 1);
  EXPECT_TRUE(session->IsScanning());
  ASSERT_TRUE(RunToTheEnd());
  ExpectRows(CoreRows(folder.Path()));
}

TEST_F(ScanSessionTest, BusyWindowLosesNoRowsAndTheWorkerWaitsAtTheBound) {
  TempFolder folder;
  WriteObjectFiles(folder.Path(), ScanChannel::kMaxInFlight * 2 + 50);
  ASSERT_TRUE(session->StartScan(folder.Path().string(), VerifyOptions{}));
  // The window thread does not look at its deliveries until the worker has filled the road.
  ASSERT_TRUE(WaitUntil([&] { return mailbox.Waiting() >= size_t(ScanChannel::kMaxInFlight); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(mailbox.Waiting(), size_t(ScanChannel::kMaxInFlight)) << "at most the bound is on its way";
  EXPECT_TRUE(IsScanWorkerRunning());
  ASSERT_TRUE(RunToTheEnd());
  ExpectRows(CoreRows(folder.Path()));
}

// A folder whose object files are all in its subfolders: checked without them it says so
// and how to take them in; with them every file of the tree is listed once, the folder's
// own OpenRCT2 files either way.
TEST_F(ScanSessionTest, SubfoldersAreCheckedWhenAskedAndNamedWhenTheyAloneHoldObjects) {
  TempFolder folder;
  fs::create_directories(folder.Path() / "sub" / ".hidden");
  WriteFileBytes(folder.Path() / "sub" / "ONE.DAT", SmallObjectFile("ONE", 1));
  WriteFileBytes(folder.Path() / "sub" / ".hidden" / "TWO.DAT", SmallObjectFile("TWO", 2));
  WriteFileBytes(folder.Path() / "sub" / ".hidden" / "ONE.DAT", SmallObjectFile("ONE", 1));
  WriteFileBytes(folder.Path() / "readme.txt", std::vector<uint8_t>{'h', 'i'});

  VerifyOptions flat, deep;
  deep.subfolders = true;
  EXPECT_FALSE(session->StartScan(folder.Path().string(), flat));
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, kObjectFilesOnlyBelow);
  EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Information);
  EXPECT_EQ(session->Generation(), 0);

  prompts.messages.clear();
  ASSERT_TRUE(session->StartScan(folder.Path().string(), deep));
  ASSERT_TRUE(RunToTheEnd());
  EXPECT_TRUE(prompts.messages.empty());
  std::vector<std::string> files;
  for (int row = 0; row < rows.Count(); ++row) files.emplace_back(rows.CellText(row, FileColumn));
  std::sort(files.begin(), files.end());
  const std::string sub = std::string("sub") + kPathSeparator;
  EXPECT_EQ(files, (std::vector<std::string>{"TWO.DAT", sub + ".hidden" + kPathSeparator + "ONE.DAT", sub + "ONE.DAT"}))
      << "each file once, an ambiguous name with its path";
  EXPECT_EQ(session->Counts().checked, 3u);
  // The same object in two folders of one tree is a duplicate, as OpenRCT2 indexes the tree.
  int warned = 0;
  for (int row = 0; row < rows.Count(); ++row)
    if (rows.CellText(row, DetailsColumn).rfind("Duplicate of " + sub, 0) == 0) ++warned;
  EXPECT_EQ(warned, 2);

  // The folder's own .parkobj and .json files are object files of it, without subfolders too.
  const std::string object = R"({"id": "x.ride.own", "objectType": "ride", "version": "1.0.0"})";
  WriteFileBytes(folder.Path() / "own.Json", std::vector<uint8_t>(object.begin(), object.end()));
  WriteFileBytes(folder.Path() / "own.PARKOBJ", std::vector<uint8_t>{'P', 'K'});
  ASSERT_TRUE(session->StartScan(folder.Path().string(), flat));
  ASSERT_TRUE(RunToTheEnd());
  ASSERT_EQ(rows.Count(), 2);
  std::vector<int32_t> formats = {rows.EntryAt(0)->format, rows.EntryAt(1)->format};
  std::sort(formats.begin(), formats.end());
  EXPECT_EQ(formats, (std::vector<int32_t>{ParkObjFormat, JsonFormat}));
  EXPECT_EQ(rows.ScannedTree(), "") << "without subfolders the rows clash by folder";
}

TEST_F(ScanSessionTest, FolderWithoutObjectFilesKeepsTheRowsAndRemembersThePath) {
  TempFolder folder, empty;
  WriteObjectFiles(folder.Path(), 2);
  WriteFileBytes(empty / "readme.txt", std::vector<uint8_t>{'h', 'i'});
  ASSERT_TRUE(session->StartScan(folder.Path().string(), VerifyOptions{}));
  ASSERT_TRUE(RunToTheEnd());

  // A folder without objects, and one that is not there: each says so.
  const fs::path missing = empty.Path() / "missing";
  const struct {
    fs::path nothing;
    std::string said;
  } kCases[] = {{empty.Path(), "No object (*.DAT) files found."},
                {missing, "The folder \"" + missing.string() + "\" does not exist."}};
  for (const auto& [nothing, said] : kCases) {
    prompts.messages.clear();
    EXPECT_FALSE(session->StartScan(nothing.string(), VerifyOptions{}));
    ASSERT_EQ(prompts.messages.size(), 1u) << nothing;
    EXPECT_EQ(prompts.messages[0].text, said);
    EXPECT_EQ(prompts.messages[0].caption, "Quarvel");
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(rows.Count(), 2);
    EXPECT_EQ(session->Generation(), 1);
    EXPECT_FALSE(session->IsScanning());
    EXPECT_EQ(std::string(AppSettings.ObjDataPath), nothing.string());
  }
  // An empty path box starts nothing and says nothing.
  prompts.messages.clear();
  EXPECT_FALSE(session->StartScan("", VerifyOptions{}));
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_EQ(session->Generation(), 1);
}

TEST_F(ScanSessionTest, OptionsReachTheWorkerAsValues) {
  TempFolder folder;
  WriteObject(folder / "GAME.DAT", 1, kSourceCodeGame, "QVGAME");
  WriteObject(folder / "MINE.DAT", 1, kSourceCodeCustom, "QVMINE");
  VerifyOptions custom;
  custom.custom = true;
  ASSERT_TRUE(session->StartScan(folder.Path().string(), custom));
  // What the record says now does not reach the scan that runs.
  AppSettings.custom = false;
  ASSERT_TRUE(RunToTheEnd());
  ASSERT_EQ(rows.Count(), 1);
  EXPECT_EQ(fs::path(rows.EntryAt(0)->path).filename(), "MINE.DAT");
}

TEST_F(ScanSessionTest, FilesThatCannotBeOpenedOrAreRefusedGetNoRow) {
  TempFolder folder;
  WriteObjectFiles(folder.Path(), 3);
  FileHold writer(folder / "OBJ00001.DAT", FileHold::Writer);
  ASSERT_TRUE(writer.Held());
  ASSERT_TRUE(session->StartScan(folder.Path().string(), VerifyOptions{}));
  ASSERT_TRUE(RunToTheEnd());
  std::vector<std::string> names;
  for (int i = 0; i < rows.Count(); ++i) names.push_back(fs::path(rows.EntryAt(i)->path).filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"OBJ00000.DAT", "OBJ00002.DAT"}));
  EXPECT_TRUE(prompts.messages.empty());
}

// The counts are the rows' flags at the scan's end, name clash warnings included.
TEST_F(ScanSessionTest, CountsWhatItCheckedAndListedByStatus) {
  TempFolder folder;
  const std::vector<SampleExpectation> sample = WriteSampleFolder(folder.Path());
  ScanCounts expected;
  const SampleExpectation* plain = nullptr;  // an Ok file that clashes with none
  for (const SampleExpectation& item : sample) {
    // Every match of the search is checked, also a folder named like an object file.
    if (item.kind == SampleKind::OtherFile) continue;
    ++expected.checked;
    if (!item.listed) continue;
    ++expected.listed;
    const int32_t status = ScanStatus(item);
    if (status == Ok) ++expected.ok;
    if (status == Warning) ++expected.warnings;
    if (status == Error) ++expected.errors;
    if (item.kind == SampleKind::ObjectFile && status == Ok && item.clash.empty() && plain == nullptr) plain = &item;
  }
  ASSERT_GT(expected.warnings, 0u);
  ASSERT_GT(expected.errors, 0u);
  ASSERT_GT(expected.checked, expected.listed);
  ASSERT_NE(plain, nullptr);

  ASSERT_TRUE(session->StartScan(folder.Path().string(), VerifyOptions{}));
  ASSERT_TRUE(RunToTheEnd());
  EXPECT_EQ(session->Counts(), expected);

  // The next scan counts afresh, and an end of an older scan does not touch its counts. A
  // copy of an Ok file makes both Warnings ("Duplicate of ..."), and they count so.
  fs::copy_file(folder / plain->fileName, folder / "ZZCOPY.DAT");
  ASSERT_TRUE(session->StartScan(folder.Path().string(), VerifyOptions{}));
  EXPECT_EQ(session->Counts(), ScanCounts{});
  EXPECT_FALSE(session->OnDone(1, 999));
  ASSERT_TRUE(RunToTheEnd());
  expected.checked += 1;
  expected.listed += 1;
  expected.ok -= 1;
  expected.warnings += 2;
  EXPECT_EQ(session->Counts(), expected);
  ScanCounts flags;
  for (int row = 0; row < rows.Count(); ++row) {
    const int32_t status = rows.EntryAt(row)->status;
    ++(status == Ok ? flags.ok : status == Warning ? flags.warnings : flags.errors);
  }
  EXPECT_EQ(flags.ok, expected.ok);
  EXPECT_EQ(flags.warnings, expected.warnings);
  EXPECT_EQ(flags.errors, expected.errors);
}

TEST(ScanStatusText, NamesEveryCountWithTheListsDigitGrouping) {
  const struct {
    ScanCounts counts;
    const char* text;
  } cases[] = {
      {{0, 0, 0, 0, 0}, "0 files checked, 0 listed: 0 Ok, 0 Warning, 0 Error"},
      {{1, 1, 1, 0, 0}, "1 file checked, 1 listed: 1 Ok, 0 Warning, 0 Error"},
      {{12345, 12000, 11000, 999, 1}, "12,345 files checked, 12,000 listed: 11,000 Ok, 999 Warning, 1 Error"},
  };
  for (const auto& c : cases) EXPECT_EQ(ScanStatusText(c.counts), c.text);
}

TEST_F(ScanSessionTest, AClosedWindowTakesNothingMoreAndItsWorkerEnds) {
  TempFolder folder;
  WriteObjectFiles(folder.Path(), ScanChannel::kMaxInFlight * 2);
  ASSERT_TRUE(session->StartScan(folder.Path().string(), VerifyOptions{}));
  ASSERT_TRUE(HandOnUntil(mailbox, [&](const auto& d) { Take(d); }, [&] { return rows.Count() > 0; }));
  session->Close();
  rows.Clear();
  // The worker waiting for room is woken and ends without posting anything more.
  EXPECT_TRUE(WaitForNoWorker());
  mailbox.HandOn([&](const auto& d) { Take(d); });
  EXPECT_EQ(rows.Count(), 0) << "what was on its way is dropped";
  EXPECT_EQ(fitted, 0) << "no end reaches a closed window";
  const size_t after = mailbox.Waiting();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(mailbox.Waiting(), after);
}

}  // namespace
