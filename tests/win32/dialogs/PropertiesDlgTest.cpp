// Object Properties under Wine: the texts in their controls, the bold fixed-pitch font,
// the path shortened in the middle, the resize map with its size grip, the remembered
// rectangle.
#include <gtest/gtest.h>

#include <cstring>

#include "DialogTestSupport.h"
#include "app/AppSettings.h"
#include "app/PropertiesFlow.h"
#include "kit/ObjectFileBuilder.h"
#include "platform/LocalText.h"
#include "res/win32/DialogIds.h"
#include "win32/DialogPlacement.h"
#include "win32/DialogResize.h"
#include "win32/DialogText.h"
#include "win32/Dialogs.h"
#include "win32/PropertiesDlg.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

using PropertiesTest = DialogTest;

// The font checks run over this list. The file name is in it for its font alone, as the read-only
// and edge styles are tested on the other six.
constexpr int kValueIds[] = {IDC_PROPERTIES_FILE_NAME, IDC_PROPERTIES_FILE_SIZE, IDC_PROPERTIES_CREATED,
                             IDC_PROPERTIES_MODIFIED,  IDC_PROPERTIES_CRC,       IDC_PROPERTIES_IMAGE_COUNT,
                             IDC_PROPERTIES_STRING_TABLE};


}  // namespace

// The view is built a second time from the same entry, so most texts are compared with what
// MakePropertiesView gives. The checksum, the image count and the string table are compared with
// text spelled out here, which pins their format as well.
TEST_F(PropertiesTest, ShowsTheEntryAndTheFileTimesInReadOnlyControls) {
  ObjectEntry entry = folder_.Write("PROPS", {BitmapImage(2, 2, {1, 2, 3, 4})}, "Pretty fountain");
  std::strncpy(entry.stringText, "Line one\r\nLine two", sizeof entry.stringText - 1);
  entry.imageCount = 1500;  // as the list keeps it; the dialog shows what the entry says
  // Declared outside the callbacks because it is filled while the window exists and compared after
  // the modal call has returned.
  SettingsRect closedAt;
  ASSERT_TRUE(WhileModal([&] { RunPropertiesDialog(owner_.Get(), entry); }, [&](HWND dialog) {
    const PropertiesView view = MakePropertiesView(entry);
    EXPECT_EQ(TextOf(dialog), "Object Properties");
    HWND label = GetDlgItem(dialog, IDC_PROPERTIES_FILE_NAME);
    RECT room{};
    GetClientRect(label, &room);
    // The dialog opens wide enough for the whole path and every value.
    EXPECT_LE(TextWidth(label, WideFromUtf8(view.path)), room.right);
    EXPECT_EQ(TextOf(label), entry.path) << "a path that fits, as it is";
    for (const int id : {IDC_PROPERTIES_FILE_SIZE, IDC_PROPERTIES_CREATED, IDC_PROPERTIES_MODIFIED}) {
      HWND value = GetDlgItem(dialog, id);
      RECT box{};
      GetClientRect(value, &box);
      // Strictly less, so at least one pixel stays free beside the text.
      EXPECT_LT(TextWidth(value, WideFromUtf8(ItemText(dialog, id))), box.right) << id;
    }
    EXPECT_EQ(ItemText(dialog, IDC_PROPERTIES_FILE_SIZE), view.fileSize);
    EXPECT_EQ(ItemText(dialog, IDC_PROPERTIES_CREATED), view.created);
    EXPECT_EQ(ItemText(dialog, IDC_PROPERTIES_MODIFIED), view.modified);
    // Without this, an empty view and an empty control would agree and the comparison above would
    // prove nothing.
    EXPECT_FALSE(view.modified.empty());
    char checksum[16];
    // Eight digits with leading zeros: a checksum of 0x1A2B must show as 0x00001A2B.
    std::snprintf(checksum, sizeof checksum, "0x%08X", unsigned(entry.checksum));
    EXPECT_EQ(ItemText(dialog, IDC_PROPERTIES_CRC), checksum);
    EXPECT_EQ(ItemText(dialog, IDC_PROPERTIES_IMAGE_COUNT), "1,500");
    EXPECT_EQ(ItemText(dialog, IDC_PROPERTIES_STRING_TABLE), "Line one\r\nLine two") << "one line a line";
    // A multiline edit counts wrapped lines too, so 2 also means that neither line was broken for
    // lack of width.
    EXPECT_EQ(SendMessageW(GetDlgItem(dialog, IDC_PROPERTIES_STRING_TABLE), EM_GETLINECOUNT, 0, 0), 2);

    // The two values start out different, so a focused window that ignored EM_GETSEL would fail
    // the equality below instead of passing by chance.
    DWORD start = 1, end = 0;
    SendMessageW(GetFocus(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_PROPERTIES_FILE_SIZE));
    EXPECT_EQ(start, end) << "nothing selected";

    HWND count = GetDlgItem(dialog, IDC_PROPERTIES_IMAGE_COUNT);
    EXPECT_TRUE(GetWindowLongPtrW(count, GWL_STYLE) & ES_RIGHT) << "the image count is right-aligned";
    for (const int id : kValueIds) {
      HWND value = GetDlgItem(dialog, id);
      if (id != IDC_PROPERTIES_FILE_NAME) {
        EXPECT_TRUE(GetWindowLongPtrW(value, GWL_STYLE) & ES_READONLY) << id;
        EXPECT_TRUE(GetWindowLongPtrW(value, GWL_EXSTYLE) & WS_EX_STATICEDGE) << id;
      }
      // Bold, 9 points at the screen's resolution, the family of constant stroke width.
      LOGFONTW font{};
      // GetObjectW returns 0 for a null font handle, so a control that was never given a font
      // stops the test here.
      ASSERT_TRUE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(value, WM_GETFONT, 0, 0)), sizeof font, &font)) << id;
      EXPECT_EQ(font.lfWeight, FW_BOLD) << id;
      HDC screen = GetDC(nullptr);
      // A negative lfHeight asks for the character height rather than the cell height. At 96
      // pixels per inch, 9 points give MulDiv(9, 96, 72) = 12, so -12 is expected.
      EXPECT_EQ(font.lfHeight, -MulDiv(9, GetDeviceCaps(screen, LOGPIXELSY), 72)) << id;
      ReleaseDC(nullptr, screen);
      EXPECT_EQ(font.lfPitchAndFamily, FF_MODERN | DEFAULT_PITCH) << id;
      // With no face name, GDI picks the font from the other attributes, so this goes together
      // with the family checked above.
      EXPECT_EQ(font.lfFaceName[0], L'\0') << id;
    }
    // What the user sees of a fixed pitch: narrow and wide characters take the same room.
    HWND size = GetDlgItem(dialog, IDC_PROPERTIES_FILE_SIZE);
    // All the strings have four characters, so equal widths mean equal advances whichever face GDI
    // has picked.
    for (const wchar_t* text : {L"WWWW", L"llll", L"1111", L"...."})
      EXPECT_EQ(TextWidth(size, text), TextWidth(size, L"iiii")) << Utf8FromWide(text);
    // The rectangle must be read before the dialog goes away. WM_CLOSE is posted rather than sent,
    // so this callback is not still inside the call when the message is handled.
    closedAt = WindowRectOf(dialog);
    PostMessageW(dialog, WM_CLOSE, 0, 0);
  }));
  EXPECT_EQ(AppSettings.ObjInfoPos, closedAt) << "closing stores the window rectangle";
}

TEST_F(PropertiesTest, ShowsPathsAndTextsBeyondAsciiAsTheirCharacters) {
  // A folder and an object text with a letter of the code pages above 0x7F.
  const fs::path folder = folder_.path() / fs::path(u8"Caf\u00E9 objects");
  fs::create_directories(folder);
  const fs::path file = folder / "ACCENT.DAT";
  // These are raw bytes in the object file, with 0xE9 as a single 8-bit character. The space after
  // the escape matters: a hex digit there would be read as part of it.
  WriteFileBytes(file, ImageObjectFile("ACCENT", {}, "Caf\xE9 table"));
  // The program's paths are in the system's 8-bit code page, as its folder search gives them.
  const std::u8string utf8 = file.u8string();
  // u8string gives char8_t elements, so the bytes are copied into a plain string before the
  // conversion.
  const std::string path = LocalTextFromUtf8(std::string(utf8.begin(), utf8.end()));
  ObjectEntry entry{};
  ASSERT_EQ(VerifyObjectPath(path.c_str(), entry, VerifyOptions{}), VerifyOutcome::Listed) << path;
  ASSERT_TRUE(WhileModal([&] { RunPropertiesDialog(owner_.Get(), entry); }, [&](HWND dialog) {
    const PropertiesView view = MakePropertiesView(entry);
    EXPECT_EQ(ItemText(dialog, IDC_PROPERTIES_STRING_TABLE), view.stringText);
    const std::string shown = ItemText(dialog, IDC_PROPERTIES_FILE_NAME);
    // The length of the test folder's path differs between machines, so both the whole path and a
    // shortened one are accepted.
    EXPECT_TRUE(shown == view.path || shown.find("...") != std::string::npos) << shown;
    // Byte 0xE9 is U+00E9, in UTF-8 C3 A9, under code page 1252. Other code pages may map it to
    // something else, so there only the agreement with the view is checked.
    if (GetACP() == 1252) {  // the objects' own code page
      EXPECT_EQ(view.stringText, "Caf\xC3\xA9 table");
      EXPECT_NE(view.path.find("Caf\xC3\xA9 objects"), std::string::npos) << view.path;
    }
  }));
}

// The file is removed after the entry was filled and before the dialog opens. The times depend on
// the file and come out empty, while the text and the image count come from the entry and stay.
TEST_F(PropertiesTest, LeavesTheTimesEmptyWhenTheFileIsGone) {
  ObjectEntry entry = folder_.Write("GONE", {}, "Kept");
  fs::remove(entry.path);
  ASSERT_TRUE(WhileModal([&] { RunPropertiesDialog(owner_.Get(), entry); }, [&](HWND dialog) {
    EXPECT_EQ(ItemText(dialog, IDC_PROPERTIES_CREATED), "");
    EXPECT_EQ(ItemText(dialog, IDC_PROPERTIES_MODIFIED), "");
    EXPECT_EQ(ItemText(dialog, IDC_PROPERTIES_STRING_TABLE), "Kept");
    EXPECT_EQ(ItemText(dialog, IDC_PROPERTIES_IMAGE_COUNT), "0");
  }));
}

// The dialog object is created here directly, so its View() supplies the full path to hold against
// the shortened text in the label.
TEST_F(PropertiesTest, ShortensALongPathInTheMiddleAndAgainWhenResized) {
  fs::path deep = folder_.path();
  // Each folder name has 27 characters and a separator, so six levels add 168 characters to the
  // path of the test folder.
  for (int i = 0; i < 6; ++i) deep /= "a folder with a long name " + std::to_string(i);
  fs::create_directories(deep);
  fs::copy_file(folder_.Write("LONGPATH", {}).path, deep / "LONGPATH.DAT");
  const ObjectEntry entry = CheckedEntry(deep / "LONGPATH.DAT");
  CPropertiesDlg properties(entry);
  ASSERT_TRUE(WhileModal([&] { properties.Run(owner_.Get()); }, [&](HWND dialog) {
    HWND label = GetDlgItem(dialog, IDC_PROPERTIES_FILE_NAME);
    RECT room{};
    GetClientRect(label, &room);
    const std::string shown = TextOf(label);
    // If the whole path fitted, the checks below would have nothing shortened to look at, so the
    // test stops here.
    ASSERT_NE(shown, properties.View().path);
    // The first three characters are the root, such as C:\, which the shortening must keep.
    EXPECT_EQ(shown.substr(0, 3), properties.View().path.substr(0, 3)) << shown;
    // The dots stand directly before the last separator, so the file name survives whole.
    EXPECT_NE(shown.find("...\\LONGPATH.DAT"), std::string::npos) << shown;
    EXPECT_LE(TextWidth(label, WideFromUtf8(shown)), room.right) << shown;

    const SettingsRect frame = FrameRectOf(dialog);
    // Only the width grows. SetWindowPos delivers the size messages before it returns, so the
    // label can be read straight away.
    SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left + 400, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    const std::string wider = TextOf(label);
    EXPECT_GT(wider.size(), shown.size()) << "more of the path once there is room: " << wider;
  }));
}

TEST_F(PropertiesTest, ControlsFollowTheResizeMapWithASizeGrip) {
  const ObjectEntry entry = folder_.Write("RESIZE", {}, "Text");
  // AppSettings outlives a single dialog, so a rectangle stored by an earlier one is cleared
  // before this one opens.
  AppSettings.ObjInfoPos = SettingsRect{};
  CPropertiesDlg properties(entry);
  ASSERT_TRUE(WhileModal([&] { properties.Run(owner_.Get()); }, [&](HWND dialog) {
    EXPECT_TRUE(GetWindowLongPtrW(dialog, GWL_STYLE) & WS_CLIPCHILDREN);
    // At the least size, the template's (it may open larger for its texts).
    SetWindowPos(dialog, nullptr, 0, 0, 10, 10, SWP_NOMOVE | SWP_NOZORDER);
    // One control's place at the least size and its share of the growth. The right edge moves by
    // dx + dw and the bottom edge by dy + dh.
    struct Expect {
      int id;
      int x, y, width, height;  // dialog units of the template
      int dx, dy, dw, dh;       // what a change of 50 x 40 pixels does to it
    };
    // The checksum widens by 50 while the image count and its label move right by 50, so the gap
    // from 61 + 90 = 151 to 153 stays as it is. Only the string table takes the extra height. The
    // right edges line up at 249: 7 + 242, 61 + 188 and 202 + 47.
    const Expect controls[] = {
        {IDC_PROPERTIES_FILE_NAME, 7, 7, 242, 13, 0, 0, 50, 0},
        {IDC_PROPERTIES_FILE_SIZE, 61, 23, 188, 13, 0, 0, 50, 0},
        {IDC_PROPERTIES_CREATED, 61, 38, 188, 13, 0, 0, 50, 0},
        {IDC_PROPERTIES_MODIFIED, 61, 53, 188, 13, 0, 0, 50, 0},
        {IDC_PROPERTIES_CRC, 61, 68, 90, 13, 0, 0, 50, 0},
        {IDC_PROPERTIES_IMAGE_COUNT_LABEL, 153, 68, 47, 13, 50, 0, 0, 0},
        {IDC_PROPERTIES_IMAGE_COUNT, 202, 68, 47, 13, 50, 0, 0, 0},
        {IDC_PROPERTIES_STRING_TABLE, 61, 83, 188, 45, 0, 0, 50, 40},
    };
    for (const Expect& c : controls) {
      const RECT units = DialogUnitsToPixels(dialog, c.x, c.y, c.width, c.height);
      const RECT at = ChildRect(GetDlgItem(dialog, c.id));
      EXPECT_EQ(at, units) << "control " << c.id << " where the template puts it";
    }
    HWND grip = nullptr;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      wchar_t name[32] = {};
      GetClassNameW(child, name, 32);
      // The class is compared as well because the low style bits mean different things in each
      // class; an edit control uses the same bit for another style.
      if (_wcsicmp(name, L"ScrollBar") == 0 && (GetWindowLongPtrW(child, GWL_STYLE) & SBS_SIZEGRIP)) grip = child;
    }
    ASSERT_NE(grip, nullptr) << "a size grip";
    RECT client{};
    GetClientRect(dialog, &client);
    const RECT gripAt = ChildRect(grip);
    EXPECT_EQ(gripAt.right, client.right);
    EXPECT_EQ(gripAt.bottom, client.bottom);

    // Measured at the least size. Width and height serve twice: as the base for the growth and as
    // the limit expected at the end.
    const SettingsRect frame = FrameRectOf(dialog);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    SetWindowPos(dialog, nullptr, 0, 0, width + 50, height + 40, SWP_NOMOVE | SWP_NOZORDER);
    for (const Expect& c : controls) {
      RECT units = DialogUnitsToPixels(dialog, c.x, c.y, c.width, c.height);
      // For the image count, left and right both move by 50. For the string table, left and top
      // stay, right moves by 50 and bottom by 40.
      const RECT expected{units.left + c.dx, units.top + c.dy, units.right + c.dx + c.dw, units.bottom + c.dy + c.dh};
      const RECT at = ChildRect(GetDlgItem(dialog, c.id));
      EXPECT_EQ(at, expected) << "control " << c.id << " after the resize";
    }
    GetClientRect(dialog, &client);
    const RECT gripMoved = ChildRect(grip);
    EXPECT_EQ(gripMoved.right, client.right) << "the grip stays in the corner";
    EXPECT_EQ(gripMoved.bottom, client.bottom);

    // The same tiny size is requested again, now from the enlarged window, and must stop at the
    // least size measured before.
    SetWindowPos(dialog, nullptr, 0, 0, 10, 10, SWP_NOMOVE | SWP_NOZORDER);
    const SettingsRect smallest = FrameRectOf(dialog);
    EXPECT_EQ(smallest.right - smallest.left, width);
    EXPECT_EQ(smallest.bottom - smallest.top, height);
  }));
}

TEST_F(PropertiesTest, OpensWhereItWasClosed) {
  const ObjectEntry entry = folder_.Write("PLACE", {}, "Text");
  const SettingsRect stored{120, 80, 620, 400};
  AppSettings.ObjInfoPos = stored;
  ASSERT_TRUE(WhileModal([&] { RunPropertiesDialog(owner_.Get(), entry); }, [&](HWND dialog) {
    EXPECT_EQ(WindowRectOf(dialog), stored);
    const SettingsRect frame = FrameRectOf(dialog);
    // SWP_NOSIZE makes the two zeros irrelevant, so the window only moves, by 10 pixels each way.
    SetWindowPos(dialog, nullptr, frame.left + 10, frame.top + 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // This closes through IDOK, where the first test closes with WM_CLOSE; both ways have to store
    // the rectangle.
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);
  }));
  // Every edge is 10 more than in the stored rectangle: 120 to 130, 80 to 90, 620 to 630, 400 to
  // 410.
  EXPECT_EQ(AppSettings.ObjInfoPos, (SettingsRect{130, 90, 630, 410}));
}
