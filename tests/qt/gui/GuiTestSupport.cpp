#include "GuiTestSupport.h"

#include <cstring>
#include <thread>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include "kit/ObjectBuilder.h"
#include "kit/ObjectFileBuilder.h"
#include "qt/MainDlg.h"
#include "app/AppSettings.h"
#include "qt/BrowseEdit.h"
#include "qt/ScanEvents.h"
#include "app/ScanWorker.h"
#include "qt/ScanEvents.h"
#include "platform/FolderSearch.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

MessageAnswer ScriptedPrompts::ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon,
                                           MessageButtons buttons) {
  messages.push_back({Text(text), Text(caption), icon, buttons});
  if (whileShowing) whileShowing();
  if (answers.empty()) return MessageAnswer::Ok;
  MessageAnswer answer = answers.front();
  answers.erase(answers.begin());
  return answer;
}

std::optional<std::string> ScriptedPrompts::ChooseFolder(std::string_view title, std::string_view start) {
  folderTitles.push_back(Text(title));
  folderStarts.push_back(Text(start));
  if (!folderAnswer) return std::nullopt;
  return folderAnswer->toStdString();
}

std::optional<std::string> ScriptedPrompts::ChooseFile(std::string_view title, const FileFilter& filter,
                                                       std::string_view start) {
  fileTitles.push_back(Text(title));
  fileFilters.push_back(filter);
  fileStarts.push_back(Text(start));
  if (!fileAnswer) return std::nullopt;
  return fileAnswer->toStdString();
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
  dialog = std::make_unique<CMainDlg>(&prompts);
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

std::string PathText(const fs::path& path) { return QFile::encodeName(QString::fromStdString(path.string())).toStdString(); }
