#include "win32/MainDlg.h"

#include <shellapi.h>
#include <windowsx.h>

#include <cstring>
#include <new>
#include <string>

#include "app/AppSettings.h"
#include "platform/FolderSearch.h"
#include "res/win32/MainIds.h"
#include "win32/Dialogs.h"
#include "win32/RestoreWindowRect.h"
#include "win32/Win32Text.h"

namespace quarvel {

namespace {

// The command of a context-menu item.
bool RowCommandOf(int id, RowCommand& command) {
  switch (id) {
    case ID_OBJECT_VIEW: command = RowCommand::View; return true;
    case ID_OBJECT_PROPERTIES: command = RowCommand::Properties; return true;
    case ID_OBJECT_REMOVE: command = RowCommand::Remove; return true;
    case ID_OBJECT_ARCHIVE: command = RowCommand::Archive; return true;
    case ID_OBJECT_CLONE: command = RowCommand::Clone; return true;
    case ID_OBJECT_DELETE: command = RowCommand::Delete; return true;
    default: return false;
  }
}

RECT ChildRect(HWND dialog, HWND child) {
  RECT rect{};
  GetWindowRect(child, &rect);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// The wait cursor while a dropped file is checked; the previous one comes back after.
class WaitCursor {
public:
  WaitCursor() : previous_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { SetCursor(previous_); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

private:
  HCURSOR previous_;
};

}  // namespace

CMainDlg::CMainDlg(UserPrompts* prompts)
    : prompts_(prompts != nullptr ? *prompts : ownPrompts_),
      controller_(std::make_unique<MainWindowController>(static_cast<MainWindowView&>(*this), prompts_,
                                                         static_cast<ScanMailbox&>(*this))),
      list_(controller_->Rows()) {}

CMainDlg::~CMainDlg() {
  closed_ = nullptr;
  controller_->Scan().Close();
  if (window_ != nullptr) DestroyWindow(window_);
}

bool CMainDlg::Create(HINSTANCE instance) {
  if (window_ != nullptr) return false;
  instance_ = instance;
  HWND window = CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_MAINDLG), nullptr, &CMainDlg::DialogProc,
                                   reinterpret_cast<LPARAM>(this));
  return window != nullptr;
}

INT_PTR CALLBACK CMainDlg::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* dialog = reinterpret_cast<CMainDlg*>(GetWindowLongPtrW(window, DWLP_USER));
  if (message == WM_INITDIALOG) {
    dialog = reinterpret_cast<CMainDlg*>(lParam);
    SetWindowLongPtrW(window, DWLP_USER, lParam);
    dialog->window_ = window;
  }
  if (dialog == nullptr) return FALSE;
  const INT_PTR handled = dialog->OnMessage(message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, DWLP_USER, 0);
    dialog->window_ = nullptr;
    dialog->grip_ = nullptr;
    const int exitCode = dialog->controller_->ExitCode();
    if (dialog->closed_) dialog->closed_(exitCode);
  }
  return handled;
}

INT_PTR CMainDlg::Answer(LRESULT result) {
  SetWindowLongPtrW(window_, DWLP_MSGRESULT, result);
  return TRUE;
}

INT_PTR CMainDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CONTEXTMENU:
      return OnContextMenu(lParam) ? TRUE : FALSE;
    case WM_DESTROY:
      OnDestroy();
      return FALSE;
    case WM_INITDIALOG:
      OnInitDialog();
      return TRUE;  // the path box gets the focus
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == ID_APP_ABOUT) {
        RunAboutBox(window_);
        return TRUE;
      }
      return FALSE;
    case UWM_BROWSEFOLDER:
      // The controller puts the chosen folder into the path box itself.
      controller_->OnBrowseFolder();
      return Answer(0);
    case UWM_SCANRESULT: {
      auto* entry = reinterpret_cast<ObjectEntry*>(lParam);
      if (entry != nullptr) controller_->OnScanResult(int32_t(wParam), *entry);
      delete entry;
      return TRUE;
    }
    case UWM_SCANDONE:
      controller_->OnScanDone(int32_t(lParam));
      return TRUE;
    case UWM_COMMITROWS:
      list_.CommitRows();
      return TRUE;
    case UWM_FITCOLUMN:
      list_.FitColumn(int(wParam));
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      RowCommand command;
      if (id == ID_CHECK) {
        StartScan();
      } else if (RowCommandOf(id, command)) {
        controller_->RunCommand(command);
      } else if (id == IDOK || id == IDCANCEL) {
        CloseDialog(id);
      } else {
        return FALSE;
      }
      return TRUE;
    }
    case WM_NOTIFY:
      return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_SIZE:
      OnSize(wParam, LOWORD(lParam), HIWORD(lParam));
      return FALSE;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      if (minimumTrack_.cx > 0) {
        info->ptMinTrackSize.x = minimumTrack_.cx;
        info->ptMinTrackSize.y = minimumTrack_.cy;
      }
      return Answer(0);
    }
    case WM_DROPFILES:
      OnDropFiles(reinterpret_cast<HDROP>(wParam));
      return Answer(0);
    default:
      return FALSE;
  }
}

void CMainDlg::OnInitDialog() {
  // The resize facility: clipped children, the client size and the controls' places of
  // the template, the size grip, and the template's size as the least size.
  SetWindowLongPtrW(window_, GWL_STYLE, GetWindowLongPtrW(window_, GWL_STYLE) | WS_CLIPCHILDREN);
  RECT client{};
  GetClientRect(window_, &client);
  setUpClient_ = SIZE{client.right, client.bottom};
  HWND list = GetDlgItem(window_, IDC_OBJECTLIST);
  pathBoxPlace_ = {PathBox(), ChildRect(window_, PathBox())};
  checkPlace_ = {CheckButton(), ChildRect(window_, CheckButton())};
  listPlace_ = {list, ChildRect(window_, list)};
  const int gripWidth = GetSystemMetrics(SM_CXVSCROLL), gripHeight = GetSystemMetrics(SM_CYHSCROLL);
  grip_ = CreateWindowExW(0, L"SCROLLBAR", nullptr,
                          WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBS_SIZEBOX | SBS_SIZEGRIP |
                              SBS_SIZEBOXBOTTOMRIGHTALIGN,
                          client.right - gripWidth, client.bottom - gripHeight, gripWidth, gripHeight, window_,
                          reinterpret_cast<HMENU>(INT_PTR(IDC_SIZEGRIP)), instance_, nullptr);
  RECT frame{};
  GetWindowRect(window_, &frame);
  minimumTrack_ = SIZE{frame.right - frame.left, frame.bottom - frame.top};

  RestoreWindowRect(window_, AppSettings.WindowPos);
  SetWindowTextW(window_, L"Quarvel");

  const auto icon = [this](int cx, int cy) {
    return static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON, GetSystemMetrics(cx),
                                         GetSystemMetrics(cy), LR_SHARED));
  };
  SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon(SM_CXICON, SM_CYICON)));
  SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon(SM_CXSMICON, SM_CYSMICON)));

  if (HMENU systemMenu = GetSystemMenu(window_, FALSE)) AppendMenuW(systemMenu, MF_STRING, ID_APP_ABOUT, L"About...");

  pathBox_.Attach(PathBox());
  SetWindowTextW(PathBox(), WideFromLocal(std::string_view(AppSettings.ObjDataPath,
                                                           strnlen(AppSettings.ObjDataPath, sizeof AppSettings.ObjDataPath)))
                                .c_str());
  list_.Init(list, instance_, IDB_FLAGS);
  controller_->UpdateCheck();
}

INT_PTR CMainDlg::OnNotify(const NMHDR& header) {
  // The list, with the header it owns, is the only control that notifies.
  switch (header.code) {
    case HDN_ITEMCLICKW:
    case HDN_ITEMCLICKA:
      SortObjectList(reinterpret_cast<const NMHEADERW&>(header).iItem);
      return Answer(0);
    case HDN_DIVIDERDBLCLICKW:
    case HDN_DIVIDERDBLCLICKA:
      // After the list's own fitting, whenever it comes.
      PostMessageW(window_, UWM_FITCOLUMN, WPARAM(reinterpret_cast<const NMHEADERW&>(header).iItem), 0);
      return Answer(TRUE);
    case NM_DBLCLK:
      controller_->OnDoubleClick(reinterpret_cast<const NMITEMACTIVATE&>(header).iItem);
      return Answer(0);
    case LVN_GETDISPINFOW:
      list_.OnGetDispInfo(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header)));
      return Answer(0);
    default:
      return FALSE;
  }
}

void CMainDlg::SortObjectList(int column) {
  controller_->SortObjectList(column);
  if (const int row = SelectedRow(); row >= 0) ListView_EnsureVisible(list_.Window(), row, FALSE);
}

bool CMainDlg::OnContextMenu(LPARAM lParam) {
  POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  // The keyboard's menu key reports -1, -1: no point on the dialog.
  bool atPoint = !(at.x == -1 && at.y == -1);
  if (atPoint) {
    POINT inside = at;
    ScreenToClient(window_, &inside);
    RECT client{};
    GetClientRect(window_, &client);
    atPoint = PtInRect(&client, inside) != FALSE;
  }
  switch (controller_->OnContextMenu(atPoint)) {
    case MainWindowController::ContextMenuAnswer::Beep: return true;
    case MainWindowController::ContextMenuAnswer::NotHere: return false;
    case MainWindowController::ContextMenuAnswer::Show: break;
  }
  HMENU menu = LoadMenuW(instance_, MAKEINTRESOURCEW(IDR_CONTEXT));
  if (menu == nullptr) return true;
  if (HMENU popup = GetSubMenu(menu, 0)) {
    SetMenuDefaultItem(popup, ID_OBJECT_VIEW, FALSE);
    TrackPopupMenu(popup, TPM_RIGHTBUTTON, at.x, at.y, 0, window_, nullptr);
  }
  DestroyMenu(menu);
  return true;
}

void CMainDlg::OnDropFiles(HDROP drop) {
  POINT at{};
  const bool inClient = DragQueryPoint(drop, &at) != FALSE;
  RECT client{};
  GetClientRect(window_, &client);
  if (controller_->AcceptsDrop(inClient && PtInRect(&client, at))) {
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
      const UINT length = DragQueryFileW(drop, i, nullptr, 0);
      std::wstring path(size_t(length) + 1, L'\0');
      DragQueryFileW(drop, i, path.data(), length + 1);
      path.resize(length);
      // A path that does not fit a path buffer names no file the program can keep.
      const std::string local = LocalFromWide(path);
      if (local.size() >= kMaxPath) continue;
      if (!AddDroppedFile(local.c_str())) break;
    }
  }
  // The drop data is released whether or not the drop was taken.
  DragFinish(drop);
}

bool CMainDlg::AddDroppedFile(const char* path) {
  if (path == nullptr || *path == '\0') return true;
  WaitCursor wait;
  if (window_ == nullptr || list_.Window() == nullptr) return false;
  return controller_->AddDroppedFile(path);
}

void CMainDlg::OnSize(WPARAM kind, int width, int height) {
  if (kind == SIZE_MINIMIZED || setUpClient_.cx == 0) return;
  const int dx = width - setUpClient_.cx, dy = height - setUpClient_.cy;
  HDWP moves = BeginDeferWindowPos(4);
  const auto place = [&moves](const Placed& placed, int x, int y, int cx, int cy) {
    if (moves != nullptr && placed.window != nullptr) {
      moves = DeferWindowPos(moves, placed.window, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
  };
  const RECT& path = pathBoxPlace_.rect;
  place(pathBoxPlace_, path.left, path.top, (path.right - path.left) + dx, path.bottom - path.top);
  const RECT& check = checkPlace_.rect;
  place(checkPlace_, check.left + dx, check.top, check.right - check.left, check.bottom - check.top);
  const RECT& list = listPlace_.rect;
  place(listPlace_, list.left, list.top, (list.right - list.left) + dx, (list.bottom - list.top) + dy);
  if (grip_ != nullptr) {
    RECT gripRect{};
    GetWindowRect(grip_, &gripRect);
    const int gripWidth = gripRect.right - gripRect.left, gripHeight = gripRect.bottom - gripRect.top;
    place(Placed{grip_, {}}, width - gripWidth, height - gripHeight, gripWidth, gripHeight);
  }
  if (moves != nullptr) EndDeferWindowPos(moves);
  // The size grip is no use while the window is maximized.
  if (grip_ != nullptr) ShowWindow(grip_, kind == SIZE_MAXIMIZED ? SW_HIDE : SW_SHOW);
}

void CMainDlg::CloseDialog(int commandId) {
  if (window_ == nullptr || !controller_->Close(commandId)) return;
  DestroyWindow(window_);
}

void CMainDlg::OnDestroy() {
  // What the worker posted and the window has not taken yet is handed on (the channel is
  // closed, so it is dropped) and freed.
  MSG message;
  while (PeekMessageW(&message, window_, UWM_SCANRESULT, UWM_SCANRESULT, PM_REMOVE)) {
    auto* entry = reinterpret_cast<ObjectEntry*>(message.lParam);
    if (entry != nullptr) controller_->OnScanResult(int32_t(message.wParam), *entry);
    delete entry;
  }
  controller_->Scan().Close();
  ClearObjectRows();
  pathBox_.Detach();
}

bool CMainDlg::PreTranslateMessage(MSG& message) {
  return window_ != nullptr && IsDialogMessageW(window_, &message);
}

std::string CMainDlg::PathText() const { return WindowTextUtf8(PathBox()); }

void CMainDlg::SetPathText(const std::string& text) { SetWindowTextW(PathBox(), WideFromUtf8(text).c_str()); }

void CMainDlg::EnableCheck(bool enabled) {
  HWND check = CheckButton();
  if (check == nullptr || (IsWindowEnabled(check) != FALSE) == enabled) return;
  // A button that loses the focus as it is disabled would leave the keyboard nowhere.
  if (!enabled && GetFocus() == check) SendMessageW(window_, WM_NEXTDLGCTL, 0, FALSE);
  EnableWindow(check, enabled);
}

void CMainDlg::OpenImageViewer(const ObjectEntry& entry) { RunImageViewer(window_, entry, prompts_); }

void CMainDlg::OpenProperties(const ObjectEntry& entry) { RunPropertiesDialog(window_, entry); }

bool CMainDlg::OpenCloneDialog(const ObjectEntry& entry) { return RunCloneDialog(window_, entry, prompts_); }

SettingsRect CMainDlg::WindowRect() const { return WindowRectOf(window_); }

// The channel lets at most ScanChannel::kMaxInFlight results wait, far below what a
// thread's message queue holds, and closes before the window goes: a post does not fail
// but for want of memory.
void CMainDlg::PostResult(int32_t generation, const ObjectEntry& entry) {
  auto* copy = new (std::nothrow) ObjectEntry(entry);
  if (copy == nullptr) return;
  if (!PostMessageW(window_, UWM_SCANRESULT, WPARAM(generation), reinterpret_cast<LPARAM>(copy))) delete copy;
}

void CMainDlg::PostDone(int32_t generation) { PostMessageW(window_, UWM_SCANDONE, 0, LPARAM(generation)); }

}  // namespace quarvel
