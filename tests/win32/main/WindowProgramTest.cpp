// The whole window program in process: options from a raw command line, the settings
// file read and written, a window that never creeps from run to run; the resources; the
// "PANIC!" box and whose boxes the prompts show.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <algorithm>
#include <cstring>

#include "Win32TestSupport.h"
#include "app/AppSettings.h"
#include "app/MainWindow.h"
#include "app/StartUp.h"
#include "kit/ObjectFileBuilder.h"
#include "kit/ParkFileBuilder.h"
#include "res/win32/MainIds.h"
#include "win32/DialogPlacement.h"
#include "win32/Win32Prompts.h"
#include "win32/DialogText.h"
#include "win32/WindowProgram.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
  const std::vector<uint8_t> bytes = fs::exists(path) ? ReadFileBytes(path) : std::vector<uint8_t>{};
  return std::string(bytes.begin(), bytes.end());
}

class WindowProgramTest : public testing::Test {
protected:
  void SetUp() override {
    ResetAppSettings();
    settings_ = folder_.Path() / "Quarvel.xml";
    _putenv_s("QUARVEL_SETTINGS_FILE", settings_.string().c_str());
  }
  void TearDown() override {
    _putenv_s("QUARVEL_SETTINGS_FILE", "");
    EXPECT_TRUE(WaitForNoWorker());
    ResetAppSettings();
  }
  // Runs the program over `commandLine`; `shown` looks at the dialog, which then closes
  // as Escape closes it, at the next turn of the message loop.
  int Run(const wchar_t* commandLine, const std::function<void(CMainDlg&)>& shown) {
    return RunWindowProgram(GetModuleHandleW(nullptr), commandLine, SW_SHOWNORMAL, [&](CMainDlg& dialog) {
      PumpWaiting(&dialog);
      shown(dialog);
      PostMessageW(dialog.Window(), WM_COMMAND, IDCANCEL, 0);
    }, &prompts_);
  }

  TempFolder folder_;
  fs::path settings_;
  ScriptedPrompts prompts_;
};

TEST_F(WindowProgramTest, OptionsComeFromTheRawCommandLineAfterTheProgramsName) {
  struct Case {
    const wchar_t* line;
    bool custom, grid, verify;
    int32_t language;
  };
  const Case kCases[] = {
      {L"quarvel.exe", false, true, true, 0},
      {L"\"C:\\Program Files\\Quarvel\\quarvel.exe\" -nogrid /language:0x0C -customize", true, false, true, 12},
      {L"\"C:\\Quarvel\\quarvel.exe\"  \"-language=26\" --NOVERIFY", false, true, false, 26},
      {L"/nogrid.exe -lang=5", false, true, true, 0},  // the program's name is no option
  };
  for (const Case& c : kCases) {
    bool ran = false;
    const int code = Run(c.line, [&](CMainDlg&) {
      ran = true;
      EXPECT_EQ(AppSettings.custom, c.custom) << Utf8FromWide(c.line);
      EXPECT_EQ(AppSettings.grid, c.grid) << Utf8FromWide(c.line);
      EXPECT_EQ(AppSettings.verify, c.verify) << Utf8FromWide(c.line);
      EXPECT_EQ(AppSettings.language, c.language) << Utf8FromWide(c.line);
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(code, kIdCancel) << "the closing command is the exit code";
  }
  EXPECT_TRUE(prompts_.messages.empty()) << "no warning on this system";
  EXPECT_EQ(ReadText(settings_).find("custom"), std::string::npos) << "options are never stored";
}

TEST_F(WindowProgramTest, AFolderOnTheCommandLineIsPutInThePathBoxAndCheckedAtOnce) {
  TempFolder objects;
  WriteObjectFiles(objects.Path(), 3);
  const std::wstring folder = objects.Path().wstring();
  struct Case {
    std::wstring line;
    bool grid;
  };
  // '/' starts an option here as '-' does; a folder beside options is still the folder.
  for (const Case& c : {Case{L"quarvel.exe \"" + folder + L"\"", true},
                        Case{L"quarvel.exe /nogrid \"" + folder + L"\" -language=3", false}}) {
    int rows = -1;
    std::wstring path, status;
    Run(c.line.c_str(), [&](CMainDlg& dialog) {
      EXPECT_TRUE(PumpUntil(&dialog, [&] { return !dialog.IsScanning() && !IsScanWorkerRunning(); }));
      PumpWaiting(&dialog);
      path = WindowTextWide(dialog.PathBox());
      rows = ListView_GetItemCount(dialog.ObjectList());
      status = WindowTextWide(dialog.StatusLine());
      EXPECT_EQ(AppSettings.grid, c.grid);
    });
    EXPECT_EQ(path, folder) << Utf8FromWide(c.line);
    EXPECT_EQ(rows, 3) << Utf8FromWide(c.line);
    EXPECT_NE(status, L"") << "the scan ended";
  }
  EXPECT_TRUE(prompts_.messages.empty());
  EXPECT_NE(ReadText(settings_).find("<ObjDataPath>" + PathText(objects.Path()) + "</ObjDataPath>"), std::string::npos)
      << "the folder is remembered as a checked one is";
}

TEST_F(WindowProgramTest, AParkOnTheCommandLineWaitsForTheFolderCheckedLastAndIsNeverTheFolder) {
  TempFolder objects;
  WriteObjectFiles(objects.Path(), 3);
  const std::string last = PathText(objects.Path());
  WriteFileBytes(settings_, [&] {
    const std::string xml = "<QUARVEL><Options><ObjDataPath>" + last + "</ObjDataPath></Options></QUARVEL>";
    return std::vector<uint8_t>(xml.begin(), xml.end());
  }());
  SavedGameParts recipe;
  const fs::path park = folder_.Path() / "jungle.SV6";
  WriteFileBytes(park, BuildSavedGame(recipe));
  std::wstring path;
  // The Park Objects dialog opens, modal, when that Check ends: a thread timer, which runs
  // in its loop, closes it.
  static bool parkShown;
  parkShown = false;
  const UINT_PTR closer = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
    if (HWND shown = FindWindowW(L"#32770", L"Park Objects"); shown != nullptr && IsWindowEnabled(shown)) {
      parkShown = true;
      PostMessageW(shown, WM_COMMAND, IDCANCEL, 0);
    }
  });
  Run((L"quarvel.exe \"" + park.wstring() + L"\"").c_str(), [&](CMainDlg& dialog) {
    path = WindowTextWide(dialog.PathBox());
    EXPECT_TRUE(PumpUntil(&dialog, [&] { return parkShown && !dialog.IsScanning(); }));
  });
  KillTimer(nullptr, closer);
  EXPECT_EQ(Utf8FromWide(path), last) << "the folder checked last is checked first";
  EXPECT_TRUE(parkShown) << "the park's dialog opened after the Check";
  const std::string saved = ReadText(settings_);
  EXPECT_NE(saved.find("<ObjDataPath>" + last + "</ObjDataPath>"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("jungle"), std::string::npos) << "the park is never the folder: " << saved;
}

TEST_F(WindowProgramTest, SettingsRoundTripAndTheWindowNeverCreeps) {
  TempFolder objects;
  WriteObjectFiles(objects.Path(), 2);
  const SettingsRect placed{130, 90, 930, 610};
  Run(L"quarvel.exe", [&](CMainDlg& dialog) {
    EXPECT_EQ(Utf8FromWide(WindowTextWide(dialog.PathBox())), DefaultObjDataPath()) << "first run";
    RestoreWindowRect(dialog.Window(), placed);
    SetWindowTextW(dialog.PathBox(), objects.Path().wstring().c_str());
    dialog.StartScan();  // the folder is remembered when a scan starts
  });
  const std::string first = ReadText(settings_);
  EXPECT_NE(first.find("<WindowPos>90 130 610 930</WindowPos>"), std::string::npos) << first;
  EXPECT_NE(first.find("<ObjDataPath>" + PathText(objects.Path()) + "</ObjDataPath>"), std::string::npos) << first;
  EXPECT_EQ(first.find("<?xml"), std::string::npos) << "no declaration added";

  // Each run opens at the stored rectangle and leaves it as it was.
  for (int run = 0; run < 3; ++run) {
    Run(L"quarvel.exe", [&](CMainDlg& dialog) {
      EXPECT_EQ(WindowRectOf(dialog.Window()), placed) << "run " << run;
      EXPECT_EQ(WindowTextWide(dialog.PathBox()), objects.Path().wstring());
    });
    EXPECT_EQ(ReadText(settings_), first) << "run " << run;
  }

  // A rectangle from a monitor that is gone centres the window at its own size.
  const std::string away = "<QUARVEL><Options><WindowPos>-5000 -5000 -4000 -4000</WindowPos></Options></QUARVEL>";
  WriteFileBytes(settings_, std::vector<uint8_t>(away.begin(), away.end()));
  Run(L"quarvel.exe", [&](CMainDlg& dialog) {
    RECT frame{};
    GetWindowRect(dialog.Window(), &frame);
    const SettingsRect area = WorkAreaOf(dialog.Window());
    EXPECT_NEAR((frame.left + frame.right) / 2, (area.left + area.right) / 2, 1);
    EXPECT_NEAR((frame.top + frame.bottom) / 2, (area.top + area.bottom) / 2, 1);
  });
}

TEST(Win32Resources, MenuStringsAndPicturesAreThere) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  HMENU menu = LoadMenuW(instance, MAKEINTRESOURCEW(IDR_CONTEXT));
  ASSERT_NE(menu, nullptr);
  HMENU popup = GetSubMenu(menu, 0);
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(GetMenuItemCount(popup), int(std::size(kContextMenu)));
  for (int i = 0; i < GetMenuItemCount(popup); ++i) {
    wchar_t text[64] = {};
    GetMenuStringW(popup, UINT(i), text, 64, MF_BYPOSITION);
    // A command's key after a tab, as menus show it.
    const ContextMenuItem& item = kContextMenu[i];
    EXPECT_EQ(Utf8FromWide(text), item.text == nullptr ? std::string()
                                  : std::string(item.text) + (item.key ? std::string("\t") + item.key : ""))
        << i;
  }
  wchar_t top[32] = {};
  GetMenuStringW(menu, 0, top, 32, MF_BYPOSITION);
  EXPECT_STREQ(top, L"Context");
  DestroyMenu(menu);

  wchar_t warning[256] = {};
  ASSERT_GT(LoadStringW(instance, IDS_OLDWINDOWS, warning, 256), 0);
  EXPECT_EQ(Utf8FromWide(warning), kOldWindowsWarning);

  auto* flags = static_cast<HBITMAP>(LoadImageW(instance, MAKEINTRESOURCEW(IDB_FLAGS), IMAGE_BITMAP, 0, 0,
                                                LR_CREATEDIBSECTION));
  ASSERT_NE(flags, nullptr);
  DIBSECTION dib{};
  ASSERT_EQ(GetObjectW(flags, sizeof dib, &dib), int(sizeof dib));
  EXPECT_EQ(dib.dsBm.bmWidth, 96);
  EXPECT_EQ(dib.dsBm.bmHeight, 24);
  EXPECT_EQ(dib.dsBm.bmBitsPixel, 8);
  // The top-left corner is clear: the transparent colour.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, flags);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 255));
  SelectObject(dc, old);
  DeleteDC(dc);
  ::DeleteObject(flags);

  for (const int size : {16, 32, 48, 256}) {
    auto* icon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON, size, size, 0));
    ASSERT_NE(icon, nullptr) << size;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bitmap{};
    GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, size);
    if (info.hbmColor != nullptr) ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
}

// The texts of a message box's static controls.
std::vector<std::wstring> StaticTexts(HWND box) {
  std::vector<std::wstring> texts;
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t className[32] = {};
    GetClassNameW(child, className, 32);
    if (_wcsicmp(className, L"Static") == 0) texts.push_back(WindowTextWide(child));
  }
  return texts;
}

TEST(Win32Prompts, PanicBoxHasNoOwnerAndABoxBelongsToTheActiveWindow) {
  std::vector<std::wstring> texts;
  std::wstring caption;
  HWND owner = reinterpret_cast<HWND>(1);
  EXPECT_TRUE(WhileModal([] { ShowPanicBox("PANIC!", "Access is denied.\nat line 7 of Utility.cpp"); },
                         [&](HWND box) {
                           texts = StaticTexts(box);
                           caption = WindowTextWide(box);
                           owner = GetWindow(box, GW_OWNER);
                         }));
  EXPECT_EQ(caption, L"PANIC!");
  EXPECT_EQ(owner, nullptr);
  EXPECT_NE(std::find(texts.begin(), texts.end(), L"Access is denied.\nat line 7 of Utility.cpp"), texts.end());

  // A box raised while a modal dialog is open is modal to that dialog.
  ScriptedPrompts unused;
  CMainDlg dialog(&unused);
  ASSERT_TRUE(dialog.Create(GetModuleHandleW(nullptr)));
  ShowWindow(dialog.Window(), SW_SHOW);
  SetActiveWindow(dialog.Window());
  PumpWaiting(&dialog);
  static HWND aboutBox, boxOwner;
  static std::wstring boxCaption;
  aboutBox = boxOwner = nullptr;
  MessageAnswer answer = MessageAnswer::Cancel;
  EXPECT_TRUE(WhileModal([&] { SendMessageW(dialog.Window(), WM_SYSCOMMAND, 57664, 0); }, [&](HWND window) {
    aboutBox = window;
    // Inside the dialog's modal loop: a box of the program's prompts, answered by a timer
    // of its own.
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) {
      HWND box = GetActiveWindow();
      if (box == nullptr || box == aboutBox) return;
      boxOwner = GetWindow(box, GW_OWNER);
      boxCaption = WindowTextWide(box);
      KillTimer(nullptr, id);
      EndModal(box, IDYES);
    });
    Win32Prompts prompts;
    answer = prompts.ShowMessage("Sure?", "Quarvel", MessageIcon::Question, MessageButtons::YesNo);
    KillTimer(nullptr, timer);
  }));
  EXPECT_EQ(boxCaption, L"Quarvel");
  EXPECT_EQ(boxOwner, aboutBox) << "the box belongs to the dialog that was open";
  EXPECT_EQ(answer, MessageAnswer::Yes);
}

}  // namespace
