// The Clone dialog on the offscreen platform: what it shows, when OK is enabled, and
// that OK writes the copy or keeps the dialog open with the message.
#include <gtest/gtest.h>

#include <QLabel>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "OpsTestSupport.h"
#include "kit/ObjectFileBuilder.h"
#include "qt/CloneDlg.h"

using namespace quarvel;

namespace {

class CloneDlgTest : public testing::Test {
protected:
  void SetUp() override {
    WriteObject(folder / "QVORIG.DAT", 1, kSourceCodeGame, "QVORIG");
    entry = CheckedEntry(folder / "QVORIG.DAT");
  }

  TempFolder folder;
  ObjectEntry entry{};
  ScriptedPrompts prompts;
};

TEST_F(CloneDlgTest, OpensWithTheNameInBothBoxesInABoldFixedFont) {
  CCloneDlg dialog(entry, prompts);
  EXPECT_EQ(dialog.windowTitle(), "Clone Object");
  EXPECT_EQ(dialog.CurrentNameBox()->text(), "QVORIG  ") << "the 8 stored bytes";
  EXPECT_TRUE(dialog.CurrentNameBox()->isReadOnly());
  EXPECT_EQ(dialog.NewNameBox()->text(), "QVORIG  ");
  EXPECT_TRUE(dialog.OkButton()->isEnabled());
  EXPECT_TRUE(dialog.OkButton()->isDefault());
  EXPECT_FALSE(dialog.MarkCustomBox()->isChecked());
  EXPECT_EQ(dialog.MarkCustomBox()->text(), "Mark cloned object as \"Custom\"");
  for (QLineEdit* box : {dialog.CurrentNameBox(), dialog.NewNameBox()}) {
    EXPECT_TRUE(box->font().bold());
    EXPECT_EQ(box->font().pointSize(), 14);
    EXPECT_TRUE(box->font().fixedPitch());
  }
}

TEST_F(CloneDlgTest, OkIsEnabledExactlyWhileTheTrimmedNameIsValid) {
  struct Case {
    const char* text;
    bool enabled;
    const char* kept;
    const char* hint;  // the line under the name while OK is disabled
  };
  const Case kCases[] = {
      {"", false, "", "Type the new name: 1 to 8 characters."},
      {"ABCDEFGHI", false, "ABCDEFGHI", "An object's name has at most 8 characters; this one has 9."},
      {"A?B", false, "A?B", "\"?\" is not allowed in an object's name (nor any of \\ / : * ? \" < > |)."},
      {"NEW   \t", true, "NEW", ""},
      {"A B|C", false, "A B|C", "Windows cannot hold \"|\" in a file name."},
      {"   ", false, "", "Type the new name: 1 to 8 characters."},
      {"ABCDEFGH  ", true, "ABCDEFGH", ""},
      {"\xC3\xA9t\xC3\xA9", false, "\xE9t\xE9",
       "\"\xC3\xA9\" is not allowed in an object's name: only the letters, digits and signs of ASCII are."},
  };
  CCloneDlg dialog(entry, prompts);
  dialog.show();
  for (const Case& c : kCases) {
    dialog.NewNameBox()->setText(QString::fromUtf8(c.text));
    EXPECT_EQ(dialog.OkButton()->isEnabled(), c.enabled) << c.text;
    EXPECT_EQ(dialog.NewName(), c.kept) << c.text;
    EXPECT_EQ(dialog.NameHint()->text().toStdString(), c.hint) << c.text;
    EXPECT_EQ(dialog.NameHint()->isVisible(), !c.enabled) << c.text;
  }
}

TEST_F(CloneDlgTest, OkWithTheSameNameShowsTheMessageAndStaysOpen) {
  CCloneDlg dialog(entry, prompts);
  dialog.show();
  dialog.OkButton()->click();
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, "The new name must be different from the current name.");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(CloneDlgTest, OkWritesTheMarkedCopyAndCloses) {
  CCloneDlg dialog(entry, prompts);
  dialog.show();
  dialog.NewNameBox()->setText("QVCOPY ");
  dialog.MarkCustomBox()->setChecked(true);
  dialog.OkButton()->click();
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
  const ObjectEntry copy = CheckedEntry(folder / "QVCOPY.DAT");
  EXPECT_EQ(copy.source, Custom);
  EXPECT_EQ(copy.status, Ok) << copy.details;
}

}  // namespace
