#pragma once
// What the window tests share: scripted prompts, waiting for the event loop, temporary
// folders and small object files.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QString>

#include "app/UserPrompts.h"
#include "kit/SmallObjects.h"
#include "kit/TestSystem.h"
#include "objfile/Verify.h"

namespace quarvel {
class CMainDlg;
}  // namespace quarvel

using namespace quarvel;

// Records every prompt and answers from a script (Ok by default); never shows a window.
// The windows under test are given it as their prompts.
class ScriptedPrompts final : public UserPrompts {
public:
  struct Message {
    QString text, caption;
    MessageIcon icon;
    MessageButtons buttons;
  };

  MessageAnswer ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon,
                            MessageButtons buttons) override;
  void Beep() override { ++beeps; }
  std::optional<std::string> ChooseFolder(std::string_view title, std::string_view start) override;
  std::optional<std::string> ChooseFile(std::string_view title, const FileFilter& filter,
                                        std::string_view start) override;

  std::vector<Message> messages;
  int beeps = 0;
  std::vector<MessageAnswer> answers;        // taken from the front, then Ok
  std::optional<QString> folderAnswer;       // what ChooseFolder returns
  std::vector<QString> folderTitles, folderStarts;
  std::optional<QString> fileAnswer;         // what ChooseFile returns
  std::vector<QString> fileTitles, fileStarts;
  std::vector<FileFilter> fileFilters;
  // Runs inside ShowMessage (for example to look at the window while a box is "open").
  std::function<void()> whileShowing;
};

// Runs the event loop until `done` holds or `limit` passes; true when it holds. The limit
// only keeps a broken test from hanging.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30));
// Runs the event loop until the dialog's scan has ended and no worker runs.
bool WaitForScanEnd(CMainDlg& dialog);
// Runs the event loop until no worker runs.
bool WaitForNoWorker();

// A shown main dialog on default settings with scripted prompts; no scan worker runs
// before a test starts or after it ends.
class MainDlgFixture : public testing::Test {
protected:
  MainDlgFixture();
  ~MainDlgFixture() override;
  void SetUp() override;
  void TearDown() override;
  // Puts `folder` into the path box and starts a scan without waiting for it.
  void StartScanOf(const std::filesystem::path& folder);

  ScriptedPrompts prompts;
  std::unique_ptr<CMainDlg> dialog;
};

// The 8-bit path text of a path.
std::string PathText(const std::filesystem::path& path);
