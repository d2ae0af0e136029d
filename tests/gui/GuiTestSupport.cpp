#include "GuiTestSupport.h"

#include <cstring>
#include <thread>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include "kit/ObjectBuilder.h"
#include "kit/ObjectFileBuilder.h"
#include "mainwnd/MainDlg.h"
#include "app/AppSettings.h"
#include "app/BrowseEdit.h"
#include "mainwnd/ScanWorker.h"
#include "platform/FolderSearch.h"

namespace fs = std::filesystem;

ScriptedPrompts::ScriptedPrompts() : previous_(InstallPrompts(this)) {}
ScriptedPrompts::~ScriptedPrompts() { InstallPrompts(previous_); }

MessageAnswer ScriptedPrompts::ShowMessage(QWidget*, const QString& text, const QString& caption,
                                           MessageIcon icon, MessageButtons buttons) {
  messages.push_back({text, caption, icon, buttons});
  if (whileShowing) whileShowing();
  if (answers.empty()) return MessageAnswer::Ok;
  MessageAnswer answer = answers.front();
  answers.erase(answers.begin());
  return answer;
}

std::optional<QString> ScriptedPrompts::ChooseFolder(QWidget*, const QString& title, const QString&) {
  folderTitles.push_back(title);
  return folderAnswer;
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > limit.count()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool WaitForScanEnd(CMainDlg& dialog) {
  return WaitFor([&] { return !dialog.IsScanning() && !IsScanWorkerRunning(); });
}

bool WaitForNoWorker() {
  return WaitFor([] { return !IsScanWorkerRunning(); });
}

MainDlgFixture::MainDlgFixture() = default;
MainDlgFixture::~MainDlgFixture() = default;

void MainDlgFixture::SetUp() {
  ASSERT_TRUE(WaitForNoWorker());
  ResetAppSettings();
  dialog = std::make_unique<CMainDlg>();
  dialog->show();
}

void MainDlgFixture::TearDown() {
  dialog.reset();
  EXPECT_TRUE(WaitForNoWorker());
}

void MainDlgFixture::StartScanOf(const std::filesystem::path& folder) {
  dialog->PathBox()->setText(QString::fromStdString(folder.string()));
  dialog->StartScan();
}

std::vector<uint8_t> SmallObjectFile(const std::string& name, int variant) {
  ObjectFileSpec fileSpec;
  fileSpec.flagsByte0 = FlagsByte(1, kSourceCodeCustom);
  fileSpec.name = PadName(name);
  fileSpec.decoded = BuildObjectData(SampleObject(1, "Object " + name, 1 + variant % 3));
  fileSpec.encoding = uint8_t(variant % 4);
  return BuildObjectFile(fileSpec);
}

void WriteObjectFiles(const fs::path& folder, int count) {
  for (int i = 0; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "OBJ%05d", i);
    WriteFileBytes(folder / (std::string(name) + ".DAT"), SmallObjectFile(name, i));
  }
}

std::vector<ObjectEntry> CoreRows(const fs::path& folder) {
  std::vector<ObjectEntry> rows;
  FolderSearch search;
  const std::string pattern = PathText(folder) + "/*.DAT";
  if (!search.First(pattern.c_str())) return rows;
  do {
    ObjectEntry entry;
    if (VerifyObjectPath(search.Path(), entry, VerifyOptions{}) == VerifyOutcome::Listed) rows.push_back(entry);
  } while (search.Next());
  return rows;
}

std::string PathText(const fs::path& path) { return QFile::encodeName(QString::fromStdString(path.string())).toStdString(); }
