// Clone Object under Wine: what it shows, where it opens, when OK is enabled, and that
// OK writes the copy or keeps the dialog open with the message.
#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "app/WindowPlacement.h"
#include "kit/ObjectFileBuilder.h"
#include "objfile/ObjectFile.h"
#include "res/win32/DialogIds.h"
#include "win32/CloneDlg.h"
#include "win32/DialogPlacement.h"
#include "win32/DialogText.h"
#include "win32/Dialogs.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

class CloneDlgTest : public DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    ObjectFileParts recipe;
    recipe.flagsByte0 = FlagsByte(1, kSourceCodeGame);
    recipe.name = "QVORIG";
    recipe.decoded = BuildObjectData(SampleObject(1, "Original", 1));
    WriteFileBytes(folder_.path() / "QVORIG.DAT", BuildObjectFile(recipe));
    entry_ = CheckedEntry(folder_.path() / "QVORIG.DAT");
  }

  void TypeNewName(HWND dialog, const char* text) { SetWindowTextUtf8(GetDlgItem(dialog, IDC_CLONE_NEW_NAME), text); }
  bool OkEnabled(HWND dialog) { return IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE; }

  ObjectEntry entry_{};
};

}  // namespace

TEST_F(CloneDlgTest, OpensCentredWithTheNameInBothBoxesInABoldFont) {
  ASSERT_TRUE(WhileModal([&] { RunCloneDialog(owner_.Get(), entry_, prompts_); }, [&](HWND dialog) {
    EXPECT_EQ(TextOf(dialog), "Clone Object");
    EXPECT_EQ(ItemText(dialog, IDC_CLONE_CURRENT_NAME), "QVORIG  ") << "the 8 stored bytes";
    EXPECT_EQ(ItemText(dialog, IDC_CLONE_NEW_NAME), "QVORIG  ");
    EXPECT_TRUE(GetWindowLongPtrW(GetDlgItem(dialog, IDC_CLONE_CURRENT_NAME), GWL_STYLE) & ES_READONLY);
    EXPECT_FALSE(GetWindowLongPtrW(GetDlgItem(dialog, IDC_CLONE_NEW_NAME), GWL_STYLE) & ES_READONLY);
    EXPECT_TRUE(OkEnabled(dialog));
    EXPECT_EQ(LOWORD(SendMessageW(dialog, DM_GETDEFID, 0, 0)), IDOK);
    EXPECT_EQ(ItemText(dialog, IDOK), "Ok");
    EXPECT_EQ(ItemText(dialog, IDCANCEL), "Cancel");
    EXPECT_EQ(ItemText(dialog, IDC_CLONE_MARK_CUSTOM), "Mark cloned object as \"Custom\"");
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_CLONE_MARK_CUSTOM), BST_UNCHECKED);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_CLONE_NEW_NAME)) << "ready for the new name";

    HDC screen = GetDC(nullptr);
    const int height = -MulDiv(14, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    for (const int id : {IDC_CLONE_CURRENT_NAME, IDC_CLONE_NEW_NAME}) {
      LOGFONTW font{};
      ASSERT_TRUE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(GetDlgItem(dialog, id), WM_GETFONT, 0, 0)),
                             sizeof font, &font));
      EXPECT_EQ(font.lfWeight, FW_BOLD) << id;
      EXPECT_EQ(font.lfHeight, height) << id;
      EXPECT_EQ(font.lfPitchAndFamily, FF_MODERN | DEFAULT_PITCH) << id;
    }

    const SettingsRect over = FrameRectOf(owner_.Get()), at = FrameRectOf(dialog);
    const WindowPoint centred = CentredPoint(over, at.right - at.left, at.bottom - at.top, SettingsRect{});
    EXPECT_EQ(at.left, centred.x) << "centred over its owner";
    EXPECT_EQ(at.top, centred.y);
  }));
}

TEST_F(CloneDlgTest, OkIsEnabledExactlyWhileTheTrimmedNameIsValid) {
  struct Case {
    const char* text;
    bool enabled;
    const char* hint;  // under the name, why OK is disabled
  };
  const Case kCases[] = {
      {"", false, "Type the new name: 1 to 8 characters."},
      {"ABCDEFGHI", false, "An object's name has at most 8 characters; this one has 9."},
      {"A?B", false, "\"?\" is not allowed in an object's name (nor any of \\ / : * ? \" < > |)."},
      {"NEW   \t", true, ""},
      {"A B|C", false, "Windows cannot hold \"|\" in a file name."},
      {"   ", false, "Type the new name: 1 to 8 characters."},
      {"ABCDEFGH  ", true, ""},
      {"\xC3\xA9t\xC3\xA9", false,
       "\"\xC3\xA9\" is not allowed in an object's name: only the letters, digits and signs of ASCII are."},
      {"QV\xE2\x82\xAC", false, "\"?\" is not allowed in an object's name (nor any of \\ / : * ? \" < > |)."},
      {"aux", false, "Windows cannot hold a file named aux.DAT: aux names a device."},
  };
  ASSERT_TRUE(WhileModal([&] { RunCloneDialog(owner_.Get(), entry_, prompts_); }, [&](HWND dialog) {
    for (const Case& c : kCases) {
      TypeNewName(dialog, c.text);
      EXPECT_EQ(OkEnabled(dialog), c.enabled) << c.text;
      EXPECT_EQ(ItemText(dialog, IDC_CLONE_NAME_HINT), c.hint) << c.text;
    }
    // Enter with OK disabled does nothing.
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(IsWindowEnabled(owner_.Get())) << "the dialog stays open";
    EXPECT_TRUE(prompts_.messages.empty());
  }));
}

TEST_F(CloneDlgTest, OkWithTheSameNameStaysOpenThenWritesTheCustomCopy) {
  bool ended = false;
  ASSERT_TRUE(WhileModal([&] { ended = RunCloneDialog(owner_.Get(), entry_, prompts_); }, [&](HWND dialog) {
    SendMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].caption, "Copy Failed");
    EXPECT_EQ(prompts_.messages[0].text, "The new name must be different from the current name.");
    EXPECT_EQ(prompts_.messages[0].icon, MessageIcon::Information);
    EXPECT_FALSE(IsWindowEnabled(owner_.Get())) << "the dialog stays open, its owner disabled";

    TypeNewName(dialog, "QVCOPY  ");
    SendMessageW(GetDlgItem(dialog, IDC_CLONE_MARK_CUSTOM), BM_CLICK, 0, 0);
    SendMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
  }));
  EXPECT_TRUE(ended) << "the dialog ended with OK";
  EXPECT_EQ(prompts_.messages.size(), 1u);
  const ObjectEntry copy = CheckedEntry(folder_.path() / "QVCOPY.DAT");
  EXPECT_EQ(copy.source, Custom) << "marked as a custom object";
  EXPECT_EQ(copy.status, Ok);
  EXPECT_EQ(std::string(copy.name, 8), "QVCOPY  ");
}

TEST_F(CloneDlgTest, AFailedCopyIsToldAndTheDialogStaysOpenUntilCancelled) {
  WriteFileBytes(folder_.path() / "QVTAKEN.DAT", std::vector<uint8_t>{1, 2, 3});
  bool ended = true;
  ASSERT_TRUE(WhileModal([&] { ended = RunCloneDialog(owner_.Get(), entry_, prompts_); }, [&](HWND dialog) {
    TypeNewName(dialog, "QVTAKEN");
    SendMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].caption, "Copy Failed");
    EXPECT_EQ(prompts_.messages[0].text, "Could not create the new .DAT file: \"QVTAKEN.DAT\" exists already in the "
                                         "object's folder. Choose another name.");
    EXPECT_FALSE(IsWindowEnabled(owner_.Get())) << "the dialog stays open";
    SendMessageW(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
  }));
  EXPECT_FALSE(ended) << "Cancel";
  EXPECT_EQ(ReadFileBytes(folder_.path() / "QVTAKEN.DAT"), (std::vector<uint8_t>{1, 2, 3})) << "never overwritten";
}
