// The row commands Clone, Archive and Delete as the main dialog runs them: the dialog's
// own prompts, its list and its rescan.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "GuiTestSupport.h"
#include "app/AppSettings.h"
#include "qt/BrowseEdit.h"
#include "kit/ObjectFileBuilder.h"
#include "qt/MainDlg.h"
#include "qt/ObjectListModel.h"
#include "qt/CloneDlg.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

class WindowCommandsTest : public MainDlgFixture {
protected:
  void SetUp() override {
    WriteFileBytes(folder / "QVONE.DAT", SmallObjectFile("QVONE"));
    MainDlgFixture::SetUp();
    if (HasFatalFailure()) return;
    StartScanOf(folder.Path());
    ASSERT_TRUE(WaitForScanEnd(*dialog));
    ASSERT_EQ(dialog->Model()->Count(), 1);
    ASSERT_TRUE(dialog->SelectObjectRow(0));
  }

  TempFolder folder;
};

TEST_F(WindowCommandsTest, DeleteAsksThroughTheWindowAndTakesTheRow) {
  prompts.answers = {MessageAnswer::Yes};
  dialog->OnDeleteObject();
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].caption, "Confirm File Deletion");
  EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Question);
  EXPECT_EQ(prompts.messages[0].buttons, MessageButtons::YesNo);
  EXPECT_FALSE(fs::exists(folder / "QVONE.DAT"));
  EXPECT_EQ(dialog->Model()->Count(), 0);
}

TEST_F(WindowCommandsTest, ArchiveWritesTheArchiveInTheWorkingDirectory) {
  TempFolder work;
  const fs::path previous = fs::current_path();
  fs::current_path(work.Path());
  dialog->OnArchiveObject();
  fs::current_path(previous);
  EXPECT_TRUE(prompts.messages.empty()) << (prompts.messages.empty() ? "" : prompts.messages[0].text.toStdString());
  EXPECT_TRUE(fs::exists(work / "Quarvel Archive.zip"));
  EXPECT_FALSE(fs::exists(folder / "QVONE.DAT"));
  EXPECT_EQ(dialog->Model()->Count(), 0);
}

TEST_F(WindowCommandsTest, CloneThatEndsWithOkScansTheFolderAgain) {
  bool dialogSeen = false;
  QTimer::singleShot(0, [&] {
    auto* clone = qobject_cast<CCloneDlg*>(QApplication::activeModalWidget());
    if (clone == nullptr) return;
    dialogSeen = true;
    clone->NewNameBox()->setText("QVTWO");
    clone->MarkCustomBox()->setChecked(true);
    clone->OkButton()->click();
  });
  dialog->OnCloneObject();
  EXPECT_TRUE(dialogSeen);
  EXPECT_TRUE(prompts.messages.empty());
  ASSERT_TRUE(WaitForScanEnd(*dialog));
  EXPECT_TRUE(fs::exists(folder / "QVTWO.DAT"));
  EXPECT_EQ(dialog->Model()->Count(), 2) << "the rescan lists the copy";
}

}  // namespace
