// A plain Win32 dialog under test, the way the window tests drive the real ones: created
// in process from a template, driven with window messages, destroyed. It shows that the
// system under the tests makes windows and common controls, delivers messages and
// draws captions, buttons and texts with its fonts.
//
// Run with --show READY DONE, the program shows the dialog, writes the file READY once it
// is drawn and keeps it on the screen until the file DONE exists (for a screenshot).
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr WORD kTextId = 1001;
constexpr WORD kListId = 1002;
constexpr WORD kButtonId = IDOK;

// A dialog template in memory: a caption, a static text, a report-view list and a
// button, in the dialog font.
class DialogTemplate {
public:
  DialogTemplate(const wchar_t* caption, short width, short height) {
    DLGTEMPLATE head{};
    head.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_MODALFRAME;
    head.cx = width;
    head.cy = height;
    Put(&head, sizeof head);
    PutWord(0);  // no menu
    PutWord(0);  // the standard dialog class
    PutText(caption);
    PutWord(8);
    PutText(L"MS Shell Dlg");
    countAt_ = offsetof(DLGTEMPLATE, cdit);
  }

  void Add(DWORD style, short x, short y, short cx, short cy, WORD id, const wchar_t* className,
           const wchar_t* text) {
    Align(4);
    DLGITEMTEMPLATE item{};
    item.style = style | WS_CHILD | WS_VISIBLE;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.id = id;
    Put(&item, sizeof item);
    PutText(className);
    PutText(text);
    PutWord(0);  // no creation data
    WORD count;
    std::memcpy(&count, bytes_.data() + countAt_, sizeof count);
    ++count;
    std::memcpy(bytes_.data() + countAt_, &count, sizeof count);
  }

  const DLGTEMPLATE* Get() {
    Align(4);
    return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data());
  }

private:
  void Put(const void* data, size_t size) {
    const auto* from = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), from, from + size);
  }
  void PutWord(WORD word) { Put(&word, sizeof word); }
  void PutText(const wchar_t* text) { Put(text, (wcslen(text) + 1) * sizeof(wchar_t)); }
  void Align(size_t to) {
    while (bytes_.size() % to != 0) bytes_.push_back(0);
  }

  std::vector<uint8_t> bytes_;
  size_t countAt_ = 0;
};

struct DialogState {
  int okPresses = 0;
};

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      HWND list = GetDlgItem(dialog, kListId);
      LVCOLUMNW column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH;
      column.cx = 120;
      column.pszText = const_cast<wchar_t*>(L"File");
      ListView_InsertColumn(list, 0, &column);
      column.pszText = const_cast<wchar_t*>(L"Name");
      ListView_InsertColumn(list, 1, &column);
      const wchar_t* rows[][2] = {{L"QVFIRST.DAT", L"First object"}, {L"QVSECOND.DAT", L"Second object"}};
      for (int i = 0; i < 2; ++i) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = const_cast<wchar_t*>(rows[i][0]);
        ListView_InsertItem(list, &item);
        ListView_SetItemText(list, i, 1, const_cast<wchar_t*>(rows[i][1]));
      }
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kButtonId && state != nullptr) ++state->okPresses;
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(dialog);
      return TRUE;
  }
  return FALSE;
}

HWND CreateSmokeDialog(DialogState& state) {
  static DialogTemplate dialog = [] {
    DialogTemplate made(L"Quarvel window test", 260, 140);
    made.Add(SS_LEFT, 7, 7, 246, 10, kTextId, L"STATIC", L"Captions, buttons and texts in Wine's fonts.");
    made.Add(LVS_REPORT | WS_BORDER, 7, 22, 246, 90, kListId, WC_LISTVIEWW, L"");
    made.Add(BS_DEFPUSHBUTTON | WS_TABSTOP, 203, 118, 50, 14, kButtonId, L"BUTTON", L"OK");
    return made;
  }();
  return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), dialog.Get(), nullptr, DialogProc,
                                    reinterpret_cast<LPARAM>(&state));
}

void PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

std::wstring WindowText(HWND window) {
  wchar_t text[256] = {};
  SendMessageW(window, WM_GETTEXT, sizeof text / sizeof text[0], reinterpret_cast<LPARAM>(text));
  return text;
}

TEST(WindowSmoke, DialogIsCreatedDrivenByMessagesAndDestroyed) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
  ASSERT_TRUE(InitCommonControlsEx(&controls));
  DialogState state;
  HWND dialog = CreateSmokeDialog(state);
  ASSERT_NE(dialog, nullptr) << GetLastError();
  HWND text = GetDlgItem(dialog, kTextId);
  HWND list = GetDlgItem(dialog, kListId);
  HWND button = GetDlgItem(dialog, kButtonId);
  ASSERT_TRUE(text != nullptr && list != nullptr && button != nullptr);

  SendMessageW(text, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Set by a message"));
  EXPECT_EQ(WindowText(text), L"Set by a message");
  EXPECT_EQ(ListView_GetItemCount(list), 2);
  wchar_t cell[64] = {};
  ListView_GetItemText(list, 1, 1, cell, 64);
  EXPECT_STREQ(cell, L"Second object");

  SendMessageW(button, BM_CLICK, 0, 0);
  PumpMessages();
  EXPECT_EQ(state.okPresses, 1);

  SendMessageW(dialog, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(dialog));
}

bool FileExists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// Shows the dialog until `done` exists; `ready` is written once it is drawn.
int ShowUntil(const char* ready, const char* done) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  DialogState state;
  HWND dialog = CreateSmokeDialog(state);
  if (dialog == nullptr) return 1;
  SetWindowPos(dialog, HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  SetForegroundWindow(dialog);
  UpdateWindow(dialog);
  PumpMessages();
  HANDLE file = CreateFileA(ready, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  CloseHandle(file);
  for (int waited = 0; !FileExists(done) && waited < 60000; waited += 20) {
    PumpMessages();
    Sleep(20);
  }
  DestroyWindow(dialog);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--show") == 0) return ShowUntil(argv[2], argv[3]);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
