// The main dialog: its template and set-up, dropped files, the context menu and every row
// command, double clicks, closing, resizing.
#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>

#include "Win32TestSupport.h"
#include "app/AppSettings.h"
#include "app/MainWindow.h"
#include "app/ObjectCommands.h"
#include "app/ScanWorker.h"
#include "res/win32/DialogIds.h"
#include "res/win32/MainIds.h"
#include "kit/ObjectFileBuilder.h"
#include "objfile/ObjectFile.h"
#include "platform/InputFile.h"
#include "platform/LocalText.h"
#include "platform/PathCompare.h"
#include "win32/DialogPlacement.h"
#include "win32/DialogText.h"

namespace fs = std::filesystem;

namespace {

class MainDlgTest : public MainDlgFixture {
protected:
  // Files dropped at the middle of the dialog (or at `at` of its client area).
  void Drop(const std::vector<fs::path>& files, std::optional<POINT> at = std::nullopt) {
    RECT client{};
    GetClientRect(dialog->Window(), &client);
    HGLOBAL drop = MakeDrop(files, at.value_or(POINT{client.right / 2, client.bottom / 2}));
    SendMessageW(dialog->Window(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    Pump();
  }
  // A right click on the list's first row, in screen coordinates as the system sends it.
  void RightClick() {
    POINT at{20, 30};
    ClientToScreen(dialog->ObjectList(), &at);
    SendMessageW(dialog->Window(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dialog->ObjectList()),
                 MAKELPARAM(at.x, at.y));
    Pump();
  }
  void Command(int id) {
    Send(id);
    Pump();
  }
  // The command, handed to the dialog at once and nothing more (for WhileModal).
  void Send(int id) { SendMessageW(dialog->Window(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }
  // A double click on the list at a point of its client area.
  void DoubleClick(POINT at) {
    SendMessageW(dialog->ObjectList(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  }
  POINT RowPoint(int row) {
    RECT rect{};
    rect.left = LVIR_BOUNDS;
    SendMessageW(dialog->ObjectList(), LVM_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&rect));
    return POINT{rect.left + 60, (rect.top + rect.bottom) / 2};
  }
  // An entry of a real file, listed by hand, with the source it claims.
  ObjectEntry Listed(const fs::path& file, int32_t source) {
    ObjectEntry entry{};
    std::strncpy(entry.path, PathText(file).c_str(), sizeof entry.path - 1);
    std::memcpy(entry.name, "QVHAND  ", 8);
    entry.source = source;
    entry.status = Ok;
    return entry;
  }
  // A custom object and one of the game's, listed by hand over real files in `folder`.
  void ListCustomAndGameObject(const TempFolder& folder) {
    WriteFileBytes(folder / "QVCUSTOM.DAT", SmallObjectFile("QVCUSTOM"));
    WriteFileBytes(folder / "QVGAME.DAT", SmallObjectFile("QVGAME"));
    dialog->AddObjectRow(Listed(folder / "QVCUSTOM.DAT", Custom));
    dialog->AddObjectRow(Listed(folder / "QVGAME.DAT", Game));
    Pump();
  }
  // Runs `command`, which opens a modal window; `drive` gets that window from inside its
  // loop (which is then cancelled unless `after` says otherwise). The window's owner, or
  // null when no window opened.
  HWND RunModal(int command, const std::function<void(HWND)>& drive = {}, AfterDrive after = AfterDrive::Cancel) {
    HWND owner = nullptr;
    const bool opened = WhileModal([&] { Send(command); }, [&](HWND window) {
      owner = GetWindow(window, GW_OWNER);
      if (drive) drive(window);
    }, after);
    return opened ? owner : nullptr;
  }
};

TEST_F(MainDlgTest, TemplateAndSetUp) {
  HWND window = dialog->Window();
  EXPECT_EQ(WindowTextWide(window), L"Quarvel");
  EXPECT_TRUE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  for (LONG_PTR bit : {LONG_PTR(WS_CAPTION), LONG_PTR(WS_SYSMENU), LONG_PTR(WS_THICKFRAME), LONG_PTR(WS_MINIMIZEBOX),
                       LONG_PTR(WS_MAXIMIZEBOX), LONG_PTR(WS_CLIPCHILDREN)}) {
    EXPECT_TRUE(style & bit) << std::hex << bit;
  }
  const LONG_PTR listStyle = GetWindowLongPtrW(dialog->ObjectList(), GWL_STYLE);
  for (LONG_PTR bit : {LONG_PTR(LVS_REPORT), LONG_PTR(LVS_SINGLESEL), LONG_PTR(LVS_SHOWSELALWAYS),
                       LONG_PTR(LVS_OWNERDATA), LONG_PTR(WS_TABSTOP)}) {
    EXPECT_TRUE(listStyle & bit) << std::hex << bit;
  }
  EXPECT_EQ(ListView_GetExtendedListViewStyle(dialog->ObjectList()), DWORD(LVS_EX_FULLROWSELECT));
  EXPECT_EQ(GetDlgCtrlID(dialog->PathBox()), 1000);
  EXPECT_EQ(GetDlgCtrlID(dialog->ObjectList()), 1001);
  EXPECT_EQ(WindowTextWide(dialog->CheckButton()), L"&Check");
  EXPECT_TRUE(SendMessageW(dialog->CheckButton(), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);

  // The columns, their headers and alignments.
  HWND header = ListView_GetHeader(dialog->ObjectList());
  ASSERT_EQ(Header_GetItemCount(header), kObjectColumnCount);
  const wchar_t* const headers[] = {L"", L"Source", L"File", L"Name", L"Type", L"Size", L"MD5 Hash", L"Details"};
  const int formats[] = {LVCFMT_LEFT, LVCFMT_CENTER, LVCFMT_LEFT, LVCFMT_LEFT,
                         LVCFMT_LEFT, LVCFMT_RIGHT,  LVCFMT_LEFT, LVCFMT_LEFT};
  for (int column = 0; column < kObjectColumnCount; ++column) {
    wchar_t text[64] = {};
    LVCOLUMNW item{};
    item.mask = LVCF_TEXT | LVCF_FMT;
    item.pszText = text;
    item.cchTextMax = 64;
    ASSERT_TRUE(SendMessageW(dialog->ObjectList(), LVM_GETCOLUMNW, WPARAM(column), reinterpret_cast<LPARAM>(&item)));
    EXPECT_STREQ(text, headers[column]);
    EXPECT_EQ(item.fmt & LVCFMT_JUSTIFYMASK, formats[column]) << column;
  }
  for (int column : {1, 2, 3, 4, 5, 6}) {
    EXPECT_EQ(ListView_GetColumnWidth(dialog->ObjectList(), column), kObjectColumns[column].initialWidth);
  }

  // The flags: four 24 x 24 images.
  HIMAGELIST images = ListView_GetImageList(dialog->ObjectList(), LVSIL_SMALL);
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(ImageList_GetImageCount(images), 4);
  int cx = 0, cy = 0;
  ImageList_GetIconSize(images, &cx, &cy);
  EXPECT_EQ(cx, 24);
  EXPECT_EQ(cy, 24);

  // "About..." at the end of the window menu; the icons.
  HMENU systemMenu = GetSystemMenu(window, FALSE);
  const int last = GetMenuItemCount(systemMenu) - 1;
  EXPECT_EQ(GetMenuItemID(systemMenu, last), 57664u);
  wchar_t about[32] = {};
  GetMenuStringW(systemMenu, UINT(last), about, 32, MF_BYPOSITION);
  EXPECT_STREQ(about, L"About...");
  EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), 0);

  // The path box starts with the remembered folder; no scan starts by itself.
  EXPECT_EQ(Utf8FromWide(WindowTextWide(dialog->PathBox())), DefaultObjDataPath());
  EXPECT_EQ(dialog->ScanGeneration(), 0);
  EXPECT_EQ(RowCount(), 0);
}

TEST_F(MainDlgTest, DroppedFilesAreCheckedAndReplaceTheRowOfTheSameFile) {
  TempFolder folder;
  WriteFileBytes(folder / "SC1.DAT", SmallObjectFile("SC1"));
  WriteFileBytes(folder / "AB.DAT", SmallObjectFile("AB"));
  Scan(folder.Path());
  ASSERT_EQ(RowCount(), 2);
  const std::vector<std::string> scanned = ListedNames();
  WriteFileBytes(folder / "THREE.DAT", SmallObjectFile("THREE"));
  fs::create_directory(folder / "TWO.DAT");

  // Three files, the second of which cannot be opened; then one that is listed already,
  // in another case: its old row goes and the new one comes at the end.
  Drop({folder / "THREE.DAT", folder / "TWO.DAT", folder / scanned[0]});
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{scanned[1], "THREE.DAT", scanned[0]}));
  std::string lower = scanned[1];
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return char(std::tolower(c)); });
  Drop({folder / lower});
  EXPECT_EQ(ListedNames().size(), 3u) << "the same file under another case is the same row";
  EXPECT_EQ(_stricmp(ListedNames().back().c_str(), scanned[1].c_str()), 0) << ListedNames().back();
  EXPECT_TRUE(prompts.messages.empty());

  // A file that is no object is reported by its full path.
  WriteFileBytes(folder / "notes.txt", std::vector<uint8_t>{'n', 'o', 't', 'e', 's', '\n'});
  Drop({folder / "notes.txt"});
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, "Ignoring dropped file \"" + PathText(folder / "notes.txt") + "\".");
  EXPECT_EQ(prompts.messages[0].caption, "Quarvel");
  EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);

  // Outside the client area nothing is taken.
  Drop({folder / "SC1.DAT"}, POINT{-5, -5});
  EXPECT_EQ(RowCount(), 3);
}

TEST_F(MainDlgTest, DropDuringAScanIsIgnored) {
  TempFolder folder, dropped;
  WriteObjectFiles(folder.Path(), ScanChannel::kMaxInFlight + 10);
  WriteFileBytes(dropped / "DROP.DAT", SmallObjectFile("DROP"));
  StartScanOf(folder.Path());
  ASSERT_TRUE(dialog->IsScanning());
  Drop({dropped / "DROP.DAT"});
  ASSERT_TRUE(WaitForScanEnd());
  const std::vector<std::string> names = ListedNames();
  EXPECT_EQ(names.size(), size_t(ScanChannel::kMaxInFlight + 10));
  EXPECT_EQ(std::count(names.begin(), names.end(), "DROP.DAT"), 0);
}

TEST_F(MainDlgTest, ContextMenuOffersTheRowCommandsWithViewAsDefault) {
  TempFolder folder;
  WriteObjectFiles(folder.Path(), 3);
  Scan(folder.Path());
  MenuWatcher menus;

  RightClick();
  EXPECT_EQ(prompts.beeps, 1) << "no row selected: only a beep";
  EXPECT_EQ(menus.Shown(), 0);

  ASSERT_TRUE(dialog->SelectObjectRow(1));
  // The keyboard's menu key and Shift+F10 (-1, -1) show the menu below the selected row's
  // file name.
  SendMessageW(dialog->Window(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dialog->ObjectList()), MAKELPARAM(-1, -1));
  EXPECT_EQ(menus.Shown(), 1) << "the keyboard's menu key shows the menu";
  RECT file{};
  ASSERT_TRUE(ListView_GetSubItemRect(dialog->ObjectList(), 1, FileColumn, LVIR_BOUNDS, &file));
  MapWindowPoints(dialog->ObjectList(), nullptr, reinterpret_cast<POINT*>(&file), 2);
  const POINT menuAt = dialog->ListView().MenuPointAtRow(1);
  EXPECT_TRUE(menuAt.x >= file.left && menuAt.x < file.right && menuAt.y >= file.top && menuAt.y <= file.bottom)
      << menuAt.x << "," << menuAt.y << " not at " << file;
  EXPECT_EQ(prompts.beeps, 1);

  RightClick();
  ASSERT_EQ(menus.Shown(), 2);
  std::vector<std::string> texts;
  for (const MenuWatcher::Item& item : menus.Items()) {
    texts.push_back(item.text.empty() ? "-" : Utf8FromWide(item.text));
    if (!item.text.empty()) {
      EXPECT_TRUE(item.enabled) << texts.back();
    }
  }
  std::vector<std::string> expected;
  // The menu shows the key of a command after a tab.
  for (const ContextMenuItem& item : kContextMenu)
    expected.push_back(item.text == nullptr ? "-" : std::string(item.text) + (item.key ? std::string("\t") + item.key : ""));
  EXPECT_EQ(texts, expected);
  EXPECT_EQ(texts.back(), "Delete\tDel");
  const UINT ids[] = {32779, 32774, 32784, 0, 32782, 32778, 32776};
  for (size_t i = 0; i < menus.Items().size(); ++i) EXPECT_EQ(menus.Items()[i].id, ids[i]) << i;
  EXPECT_EQ(menus.DefaultItem(), 32779u) << "View... is the bold default";

  // Remove takes the selected row away; the file stays.
  const std::string removed = ListedRows()[1].path;
  Command(32784);
  EXPECT_EQ(RowCount(), 2);
  for (const ObjectEntry& e : ListedRows()) EXPECT_NE(std::string(e.path), removed);
  EXPECT_TRUE(fs::exists(removed));
  EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(MainDlgTest, CommandsWithoutASelectedRowSayNoObjectSelected) {
  TempFolder folder;
  WriteObjectFiles(folder.Path(), 2);
  Scan(folder.Path());
  const int commands[] = {32779, 32774, 32784, 32782, 32778, 32776};
  for (int command : commands) Command(command);
  ASSERT_EQ(prompts.messages.size(), std::size(commands));
  for (const auto& message : prompts.messages) {
    EXPECT_EQ(message.text, "No object selected.");
    EXPECT_EQ(message.caption, "Quarvel");
    EXPECT_EQ(message.icon, MessageIcon::Information);
  }
  EXPECT_EQ(RowCount(), 2);

  // A double click on the empty part of the list with no row selected asks the same.
  prompts.messages.clear();
  RECT client{};
  GetClientRect(dialog->ObjectList(), &client);
  DoubleClick(POINT{20, client.bottom - 4});
  Pump();
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, "No object selected.");

  // A double click on a row selects it and views it: the image viewer opens over the
  // dialog (closed here at once).
  prompts.messages.clear();
  HWND viewerOwner = nullptr;
  EXPECT_TRUE(WhileModal([&] { DoubleClick(RowPoint(1)); },
                         [&](HWND window) { viewerOwner = GetWindow(window, GW_OWNER); }));
  EXPECT_EQ(dialog->SelectedRow(), 1);
  EXPECT_EQ(viewerOwner, dialog->Window());
  EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(MainDlgTest, ViewPropertiesAndAboutOpenModalOverTheDialog) {
  TempFolder folder;
  WriteObjectFiles(folder.Path(), 1);
  Scan(folder.Path());
  ASSERT_TRUE(dialog->SelectObjectRow(0));
  for (int command : {32779, 32774}) EXPECT_EQ(RunModal(command), dialog->Window()) << command;
  HWND aboutOwner = nullptr;
  std::string aboutButton;
  EXPECT_TRUE(WhileModal([&] { SendMessageW(dialog->Window(), WM_SYSCOMMAND, 57664, 0); }, [&](HWND window) {
    aboutOwner = GetWindow(window, GW_OWNER);
    aboutButton = ItemText(window, IDOK);
  }));
  EXPECT_EQ(aboutOwner, dialog->Window());
  EXPECT_EQ(aboutButton, "Cheers!") << "the About box";
  EXPECT_EQ(RowCount(), 1);
  EXPECT_TRUE(prompts.messages.empty());

  // An object without images is told so, and no viewer opens.
  ObjectEntry noImages = ListedRows()[0];
  noImages.imageCount = 0;
  dialog->ClearObjectRows();
  dialog->AddObjectRow(noImages);
  Pump();
  ASSERT_TRUE(dialog->SelectObjectRow(0));
  EXPECT_EQ(RunModal(32779), nullptr) << "no viewer";
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, "This object does not have any images associated with it.");
}

TEST_F(MainDlgTest, CloneEndingWithOkScansThePathBoxFolderAgain) {
  TempFolder folder;
  WriteObjectFiles(folder.Path(), 2);
  Scan(folder.Path());
  ASSERT_TRUE(dialog->SelectObjectRow(0));
  // Cancel: nothing more happens.
  EXPECT_EQ(RunModal(32778), dialog->Window());
  EXPECT_EQ(dialog->ScanGeneration(), 1);

  // OK with a new name: the copy is written and the folder checked again.
  const HWND owner = RunModal(32778, [](HWND window) {
    SetDlgItemTextW(window, IDC_CLONE_NEW_NAME, L"QVCLONE");
    EndModal(window, IDOK);
  }, AfterDrive::LeftToClose);
  EXPECT_EQ(owner, dialog->Window());
  EXPECT_EQ(dialog->ScanGeneration(), 2) << "the folder is checked again";
  ASSERT_TRUE(WaitForScanEnd());
  EXPECT_EQ(RowCount(), 3) << "the copy is listed";
  EXPECT_TRUE(fs::exists(folder / "QVCLONE.DAT"));
}

TEST_F(MainDlgTest, DeleteAsksOnceOrTwiceAndTellsAFailure) {
  TempFolder folder;
  ListCustomAndGameObject(folder);

  // No: the file and the row stay.
  ASSERT_TRUE(dialog->SelectObjectRow(0));
  prompts.answers = {MessageAnswer::No};
  Command(32776);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].caption, "Confirm File Deletion");
  EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Question);
  EXPECT_EQ(prompts.messages[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(prompts.messages[0].text,
            "Are you sure you want to delete the object file \"" + PathText(folder / "QVCUSTOM.DAT") + "\"?");
  EXPECT_TRUE(fs::exists(folder / "QVCUSTOM.DAT"));
  EXPECT_EQ(RowCount(), 2);

  // Yes: gone, row and file.
  prompts.messages.clear();
  prompts.answers = {MessageAnswer::Yes};
  Command(32776);
  EXPECT_EQ(prompts.messages.size(), 1u);
  EXPECT_FALSE(fs::exists(folder / "QVCUSTOM.DAT"));
  EXPECT_EQ(ListedNames(), std::vector<std::string>{"QVGAME.DAT"});

  // The game's own object: a second question; a file held open cannot go.
  ASSERT_TRUE(dialog->SelectObjectRow(0));
  prompts.messages.clear();
  prompts.answers = {MessageAnswer::Yes, MessageAnswer::Yes};
  {
    InputFile held;
    ASSERT_TRUE(held.Open(PathText(folder / "QVGAME.DAT").c_str()));
    Command(32776);
  }
  ASSERT_EQ(prompts.messages.size(), 3u);
  EXPECT_EQ(prompts.messages[1].text,
            "This file is part of RCT2 or an expansion pack. Are you REALLY sure you want to delete it?");
  EXPECT_EQ(prompts.messages[2].text, "Could not delete " + PathText(folder / "QVGAME.DAT") + ".");
  EXPECT_EQ(prompts.messages[2].icon, MessageIcon::Error);
  EXPECT_TRUE(fs::exists(folder / "QVGAME.DAT"));
  EXPECT_EQ(RowCount(), 1);
}

// The archive lives in the working directory.
class WorkingFolder {
public:
  explicit WorkingFolder(const fs::path& folder) : previous_(fs::current_path()) { fs::current_path(folder); }
  ~WorkingFolder() { fs::current_path(previous_); }

private:
  fs::path previous_;
};

TEST_F(MainDlgTest, ArchiveMovesTheFileIntoTheArchiveAndTellsAFailure) {
  TempFolder folder, work;
  WorkingFolder inWork(work.Path());
  ListCustomAndGameObject(folder);

  // A custom object goes without a question.
  ASSERT_TRUE(dialog->SelectObjectRow(0));
  Command(32782);
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_FALSE(fs::exists(folder / "QVCUSTOM.DAT"));
  EXPECT_TRUE(fs::exists(work / kArchiveName));
  EXPECT_EQ(ListedNames(), std::vector<std::string>{"QVGAME.DAT"});

  // The game's own object is asked about; No keeps it.
  ASSERT_TRUE(dialog->SelectObjectRow(0));
  prompts.answers = {MessageAnswer::No};
  Command(32782);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].caption, "Confirm Archive");
  EXPECT_EQ(prompts.messages[0].text, "Are you sure you want to archive the object \"QVGAME.DAT\"?");
  EXPECT_TRUE(fs::exists(folder / "QVGAME.DAT"));

  // An archive that is no zip file is left alone and the failure told.
  fs::remove(work / kArchiveName);
  WriteFileBytes(work / kArchiveName, std::vector<uint8_t>(100, 'x'));
  prompts.messages.clear();
  prompts.answers = {MessageAnswer::Yes};
  Command(32782);
  ASSERT_EQ(prompts.messages.size(), 2u);
  EXPECT_EQ(prompts.messages[1].caption, "Archive Failed!");
  EXPECT_EQ(prompts.messages[1].icon, MessageIcon::Error);
  EXPECT_TRUE(fs::exists(folder / "QVGAME.DAT"));
  EXPECT_EQ(RowCount(), 1);
}

TEST_F(MainDlgTest, EscapeAndTheCloseBoxCloseWithCancelAndStoreTheRectangle) {
  const SettingsRect placed{60, 40, 760, 460};
  for (bool escape : {true, false}) {
    Recreate();
    RestoreWindowRect(dialog->Window(), placed);
    int code = -1;
    dialog->SetClosedHandler([&](int c) { code = c; });
    if (escape) {
      SetFocus(dialog->PathBox());
      MSG key{dialog->PathBox(), WM_KEYDOWN, VK_ESCAPE, 0x00010001, 0, {}};
      EXPECT_TRUE(dialog->PreTranslateMessage(key));
    } else {
      SendMessageW(dialog->Window(), WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    Pump();
    EXPECT_EQ(code, kIdCancel) << (escape ? "Escape" : "close box");
    EXPECT_EQ(dialog->Window(), nullptr);
    EXPECT_EQ(AppSettings.WindowPos, placed);
  }
  // The next start places the window there, to the pixel.
  Recreate();
  EXPECT_EQ(WindowRectOf(dialog->Window()), placed);
}

// The window at its template's size (350 x 154 dialog units), frame and all.
SIZE TemplateSize(HWND window) {
  RECT frame = DialogUnitsToPixels(window, 0, 0, 350, 154);
  AdjustWindowRectEx(&frame, DWORD(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                     DWORD(GetWindowLongPtrW(window, GWL_EXSTYLE)));
  return {frame.right - frame.left, frame.bottom - frame.top};
}

TEST_F(MainDlgTest, TemplateSizeIsTheLeastSizeAndTheGripGoesWhenMaximized) {
  HWND window = dialog->Window();
  const SIZE least = TemplateSize(window);
  EXPECT_GT(least.cx, least.cy);
  SetWindowPos(window, nullptr, 0, 0, least.cx / 2, least.cy / 2, SWP_NOMOVE | SWP_NOZORDER);
  RECT now{};
  GetWindowRect(window, &now);
  EXPECT_EQ(now.right - now.left, least.cx) << "no narrower than the template";
  EXPECT_EQ(now.bottom - now.top, least.cy);

  const auto place = [&](HWND child) {
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  };
  const RECT path = place(dialog->PathBox()), check = place(dialog->CheckButton()), list = place(dialog->ObjectList());
  SetWindowPos(window, nullptr, 0, 0, least.cx + 120, least.cy + 80, SWP_NOMOVE | SWP_NOZORDER);
  const RECT path2 = place(dialog->PathBox()), check2 = place(dialog->CheckButton()), list2 = place(dialog->ObjectList());
  EXPECT_EQ(path2.right - path2.left, (path.right - path.left) + 120);
  EXPECT_EQ(path2.left, path.left);
  EXPECT_EQ(check2.left, check.left + 120);
  EXPECT_EQ(check2.right - check2.left, check.right - check.left);
  EXPECT_EQ(list2.right - list2.left, (list.right - list.left) + 120);
  EXPECT_EQ(list2.bottom - list2.top, (list.bottom - list.top) + 80);
  // The status line spans the bottom, under the list, with the one size grip over its end.
  const RECT status = place(dialog->StatusLine());
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(status.left, 0);
  EXPECT_EQ(status.right, client.right);
  EXPECT_EQ(status.bottom, client.bottom);
  EXPECT_GE(status.top, list2.bottom);
  EXPECT_EQ(GetWindowLongPtrW(dialog->StatusLine(), GWL_STYLE) & SBARS_SIZEGRIP, 0);

  // The size grip sits in the corner, and is hidden while the window is maximized.
  HWND grip = dialog->SizeGrip();
  ASSERT_NE(grip, nullptr);
  EXPECT_EQ(GetDlgCtrlID(grip), 59393);
  EXPECT_EQ(place(grip).right, client.right);
  EXPECT_EQ(place(grip).bottom, client.bottom);
  EXPECT_TRUE(IsWindowVisible(grip));
  ShowWindow(window, SW_MAXIMIZE);
  Pump();
  EXPECT_FALSE(IsWindowVisible(grip));
  ShowWindow(window, SW_RESTORE);
  Pump();
  EXPECT_TRUE(IsWindowVisible(grip));
}

TEST_F(MainDlgTest, FirstRunOpensForEveryColumnOfATypicalRowAndTwentyRowsWithinTheWorkArea) {
  // No rectangle is remembered here.
  HWND window = dialog->Window(), list = dialog->ObjectList();
  RECT frame{};
  GetWindowRect(window, &frame);
  const SIZE least = TemplateSize(window);
  EXPECT_GT(frame.right - frame.left, least.cx);
  EXPECT_GT(frame.bottom - frame.top, least.cy);
  const SettingsRect area = WorkAreaOf(window);
  EXPECT_GE(frame.left, area.left);
  EXPECT_GE(frame.top, area.top);
  EXPECT_LE(frame.right, area.right);
  EXPECT_LE(frame.bottom, area.bottom);

  // A typical row's texts side by side, the flag and the scroll bar beside them, fit the list.
  RECT client{};
  GetClientRect(list, &client);
  int needed = 24 + GetSystemMetrics(SM_CXVSCROLL);
  for (int column = 1; column < kObjectColumnCount; ++column) {
    needed += std::max(TextWidth(list, WideFromUtf8(TypicalRowText(column))),
                       TextWidth(ListView_GetHeader(list), WideFromUtf8(kObjectColumns[column].header)));
  }
  // (Unless the work area cuts the window.)
  if (frame.right - frame.left < area.right - area.left) {
    EXPECT_GE(client.right - client.left, needed);
  }
  // Twenty rows show under the header.
  TempFolder folder;
  WriteObjectFiles(folder.Path(), 30);
  Scan(folder.Path());
  if (frame.bottom - frame.top < area.bottom - area.top) {
    EXPECT_GE(ListView_GetCountPerPage(list), 20);
  }
}

TEST_F(MainDlgTest, DetailsColumnFillsTheListAndKeepsRoomForItsWidestText) {
  HWND window = dialog->Window(), list = dialog->ObjectList();
  const auto detailsRight = [&] {
    int right = 0;
    for (int column = 0; column < kObjectColumnCount; ++column) right += ListView_GetColumnWidth(list, column);
    return right;
  };
  const auto listWidth = [&] {
    RECT client{};
    GetClientRect(list, &client);
    return int(client.right - client.left);
  };
  EXPECT_EQ(detailsRight(), listWidth()) << "before any scan";
  TempFolder folder;
  WriteFileBytes(folder / "QVLONG.DAT", SmallObjectFile("QVLONG"));
  auto bytes = SmallObjectFile("QVEXTRA");
  bytes.resize(bytes.size() + 7);  // a long details text
  WriteFileBytes(folder / "QVEXTRA.DAT", bytes);
  Scan(folder.Path());
  ASSERT_EQ(RowCount(), 2);
  const int widest = std::max(TextWidth(list, Cell(0, 7)), TextWidth(list, Cell(1, 7)));
  ASSERT_GT(widest, 0);

  RECT frame{};
  GetWindowRect(window, &frame);
  const SIZE least = TemplateSize(window);
  struct Case {
    int width;
    const char* what;
  };
  for (const Case& c : {Case{int(frame.right - frame.left) + 200, "wider"}, Case{int(least.cx), "at the least size"},
                        Case{int(frame.right - frame.left) + 400, "wider again"}}) {
    SetWindowPos(window, nullptr, 0, 0, c.width, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    EXPECT_GE(ListView_GetColumnWidth(list, 7), widest) << c.what;
    EXPECT_GE(detailsRight(), listWidth()) << c.what;
  }
  EXPECT_EQ(detailsRight(), listWidth()) << "no empty room beside Details";
  // Another column made wider by hand: Details gives up the room.
  const int before = ListView_GetColumnWidth(list, 7);
  ListView_SetColumnWidth(list, 2, ListView_GetColumnWidth(list, 2) + 50);
  EXPECT_EQ(ListView_GetColumnWidth(list, 7), std::max(before - 50, widest));
}

TEST_F(MainDlgTest, BrowseButtonAsksForTheObjDataFolder) {
  SetWindowTextW(dialog->PathBox(), L"C:\\old");
  prompts.folderAnswer = std::nullopt;
  wchar_t buffer[261] = {};
  SendMessageW(dialog->Window(), UWM_BROWSEFOLDER, reinterpret_cast<WPARAM>(dialog->PathBox()),
               reinterpret_cast<LPARAM>(buffer));
  EXPECT_EQ(WindowTextWide(dialog->PathBox()), L"C:\\old") << "a cancelled choice changes nothing";
  prompts.folderAnswer = "";
  SendMessageW(dialog->Window(), UWM_BROWSEFOLDER, 0, reinterpret_cast<LPARAM>(buffer));
  EXPECT_EQ(WindowTextWide(dialog->PathBox()), L"C:\\old") << "a folder without a path changes nothing";
  prompts.folderAnswer = "D:\\Games\\RCT2\\ObjData";
  SendMessageW(dialog->Window(), UWM_BROWSEFOLDER, 0, reinterpret_cast<LPARAM>(buffer));
  EXPECT_EQ(WindowTextWide(dialog->PathBox()), L"D:\\Games\\RCT2\\ObjData");
  EXPECT_EQ(prompts.folderTitles, std::vector<std::string>(3, "ObjData Folder Location"));
  EXPECT_EQ(prompts.folderStarts, std::vector<std::string>(3, "C:\\old")) << "it opens at the path box's folder";

  // F4 and Alt+Down in the path box open the picker as the button does; Down alone does
  // not. (Bit 29 of lParam: the Alt key.)
  prompts.folderAnswer = std::nullopt;
  const struct {
    UINT message;
    WPARAM key;
    LPARAM alt;
    bool opens;
  } kKeys[] = {{WM_KEYDOWN, VK_F4, 0, true},
               {WM_SYSKEYDOWN, VK_DOWN, LPARAM(1) << 29, true},
               {WM_KEYDOWN, VK_DOWN, 0, false}};
  for (const auto& k : kKeys) {
    const size_t asked = prompts.folderTitles.size();
    SendMessageW(dialog->PathBox(), k.message, k.key, k.alt | 1);
    EXPECT_EQ(prompts.folderTitles.size(), asked + (k.opens ? 1 : 0)) << k.key;
  }
}

TEST_F(MainDlgTest, TheWindowsKeysOpenAboutAndOpenPark) {
  TempFolder folder;
  WriteObjectFiles(folder.Path(), 1);
  Scan(folder.Path());
  EXPECT_EQ(WindowTextWide(dialog->OpenParkButton()), L"Open &Park...");
  EXPECT_TRUE(IsWindowVisible(dialog->OpenParkButton()));

  // The button asks for a park, starting at the folder checked.
  Command(GetDlgCtrlID(dialog->OpenParkButton()));
  ASSERT_EQ(prompts.fileTitles, std::vector<std::string>{"Open Park"});
  EXPECT_TRUE(SameFilePath(LocalTextFromUtf8(prompts.fileStarts[0]).c_str(), PathText(folder.Path()).c_str()))
      << prompts.fileStarts[0];
  EXPECT_EQ(prompts.fileFilters[0].patterns, (std::vector<std::string>{"*.sv6", "*.sc6", "*.td6", "*.park"}));

  // F1 anywhere in the window opens About, as the message loop hands the key on.
  MSG f1{dialog->ObjectList(), WM_KEYDOWN, VK_F1, 1, 0, {}};
  std::string aboutButton;
  EXPECT_TRUE(WhileModal([&] { EXPECT_TRUE(dialog->PreTranslateMessage(f1)); },
                         [&](HWND window) { aboutButton = ItemText(window, IDOK); }));
  EXPECT_EQ(aboutButton, "Cheers!") << "F1 opens the About box";

  // Ctrl+O opens the picker.
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  const BYTE control = keys[VK_CONTROL];
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  MSG ctrlO{dialog->PathBox(), WM_KEYDOWN, 'O', 1, 0, {}};
  EXPECT_TRUE(dialog->PreTranslateMessage(ctrlO));
  Pump();
  keys[VK_CONTROL] = control;
  SetKeyboardState(keys);
  EXPECT_EQ(prompts.fileTitles.size(), 2u) << "Ctrl+O";
}

TEST_F(MainDlgTest, TheListsKeysDeleteAndJumpToAFileByItsName) {
  TempFolder folder;
  for (const char* name : {"BENCH1", "APPLE", "BENCH2", "CAT"})
    WriteFileBytes(folder / (std::string(name) + ".DAT"), SmallObjectFile(name));
  Scan(folder.Path());
  dialog->SortObjectList(FileColumn);
  ASSERT_EQ(dialog->ListView().CellText(0, FileColumn), L"APPLE.DAT");
  SetFocus(dialog->ObjectList());

  // A letter goes to the next file that begins with it.
  SendMessageW(dialog->ObjectList(), WM_CHAR, 'c', 1);
  EXPECT_EQ(dialog->SelectedRow(), 3);
  NMLVFINDITEMW find{};
  find.hdr = {dialog->ObjectList(), UINT_PTR(IDC_OBJECTLIST), LVN_ODFINDITEMW};
  find.iStart = 2;
  find.lvfi.flags = LVFI_PARTIAL | LVFI_STRING | LVFI_WRAP;
  find.lvfi.psz = L"bench";
  EXPECT_EQ(SendMessageW(dialog->Window(), WM_NOTIFY, IDC_OBJECTLIST, reinterpret_cast<LPARAM>(&find)), 2);
  find.iStart = 3;
  EXPECT_EQ(SendMessageW(dialog->Window(), WM_NOTIFY, IDC_OBJECTLIST, reinterpret_cast<LPARAM>(&find)), 1)
      << "round past the last row";
  find.lvfi.psz = L"dog";
  EXPECT_EQ(SendMessageW(dialog->Window(), WM_NOTIFY, IDC_OBJECTLIST, reinterpret_cast<LPARAM>(&find)), -1);

  // Delete asks first; No keeps the file, Yes deletes it and takes its row away.
  ASSERT_TRUE(dialog->SelectObjectRow(3));
  prompts.answers = {MessageAnswer::No};
  SendMessageW(dialog->ObjectList(), WM_KEYDOWN, VK_DELETE, 1);
  Pump();
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].caption, "Confirm File Deletion");
  EXPECT_TRUE(fs::exists(folder / "CAT.DAT"));
  prompts.answers = {MessageAnswer::Yes};
  SendMessageW(dialog->ObjectList(), WM_KEYDOWN, VK_DELETE, 1);
  Pump();
  EXPECT_FALSE(fs::exists(folder / "CAT.DAT"));
  EXPECT_EQ(RowCount(), 3);
  EXPECT_EQ(Utf8FromWide(WindowTextWide(dialog->StatusLine())).substr(0, 8), "Deleted ");
}

TEST_F(MainDlgTest, ASelectedRowShowsItsFlagUnblended) {
  TempFolder folder;
  WriteObjectFiles(folder.Path(), 3);
  Scan(folder.Path());
  HWND list = dialog->ObjectList();
  RECT icon{};
  ASSERT_TRUE(ListView_GetItemRect(list, 1, &icon, LVIR_ICON));
  const Pixels plain = PrintClient(list);
  SetFocus(list);
  ASSERT_TRUE(dialog->SelectObjectRow(1));
  Pump();
  const Pixels selected = PrintClient(list);
  // Every pixel of the flag (not the row's background) is the same colour on the selected
  // row as on the row unselected.
  const uint32_t background = plain.At(icon.left, icon.top);
  int flagPixels = 0, same = 0;
  for (int y = icon.top; y < icon.bottom && y < plain.height; ++y) {
    for (int x = icon.left; x < icon.right && x < plain.width; ++x) {
      if (plain.At(x, y) == background) continue;
      ++flagPixels;
      if (selected.At(x, y) == plain.At(x, y)) ++same;
    }
  }
  EXPECT_GT(flagPixels, 50);
  EXPECT_EQ(same, flagPixels) << "a blended flag changes colour";
}

}  // namespace
