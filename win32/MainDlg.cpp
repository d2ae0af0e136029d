#include "win32/MainDlg.h"

#include <shellapi.h>
#include <windowsx.h>

#include <cstring>
#include <new>
#include <string>

#include "app/AppSettings.h"
#include "app/WindowSizing.h"
#include "platform/FolderSearch.h"
#include "res/win32/MainIds.h"
#include "win32/Dialogs.h"
#include "win32/DialogPlacement.h"
#include "win32/DialogText.h"
#include "win32/WaitCursor.h"

namespace quarvel {

namespace {

// The timer that counts a running scan's rows in the status line.
constexpr UINT_PTR kProgressTimer = 1;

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


}  // namespace

CMainDlg::CMainDlg(UserPrompts* prompts)
    : prompts_(prompts != nullptr ? *prompts : ownPrompts_),
      controller_(std::make_unique<MainWindowController>(static_cast<MainWindowView&>(*this), prompts_,
                                                         static_cast<ScanMailbox&>(*this))),
      list_(controller_->Rows()) {}

CMainDlg::~CMainDlg() {
  closed_ = nullptr;
  controller_->Scan().Close();
  if (Window() != nullptr) DestroyWindow(Window());
}

bool CMainDlg::Create(HINSTANCE instance) {
  if (Window() != nullptr) return false;
  instance_ = instance;
  return CreateModeless(nullptr, IDD_MAINDLG) != nullptr;
}

std::optional<LRESULT> CMainDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CONTEXTMENU:
      if (OnContextMenu(lParam)) return 0;
      return std::nullopt;
    case WM_DESTROY:
      OnDestroy();
      return std::nullopt;
    case WM_NCDESTROY:
      if (closed_) closed_(controller_->ExitCode());
      return std::nullopt;
    case WM_INITDIALOG:
      OnInitDialog();
      return TRUE;  // the path box gets the focus
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == ID_APP_ABOUT) {
        RunAboutBox(Window());
        return 0;
      }
      return std::nullopt;
    case UWM_BROWSEFOLDER:
      // The controller puts the chosen folder into the path box itself.
      controller_->OnBrowseFolder();
      return 0;
    case UWM_SCANRESULT:
      TakeResults();
      return 0;
    case UWM_SCANDONE:
      controller_->OnScanDone(int32_t(lParam), uint32_t(wParam));
      return 0;
    case UWM_COMMITROWS:
      list_.CommitRows();
      return 0;
    case UWM_FITCOLUMN:
      list_.FitColumn(int(wParam));
      return 0;
    case WM_TIMER:
      if (wParam != kProgressTimer) return std::nullopt;
      KillTimer(Window(), kProgressTimer);
      controller_->OnProgressDue();
      return 0;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      RowCommand command;
      if (id == ID_CHECK) {
        StartScan();
      } else if (id == IDC_SUBFOLDERS) {
        controller_->SetSubfolders(IsDlgButtonChecked(Window(), IDC_SUBFOLDERS) == BST_CHECKED);
      } else if (id == ID_OPEN_PARK) {
        controller_->OpenPark();
      } else if (id == ID_APP_ABOUT) {
        RunAboutBox(Window());
      } else if (RowCommandOf(id, command)) {
        controller_->RunCommand(command);
      } else if (id == IDOK || id == IDCANCEL) {
        CloseDialog(id);
      } else {
        return std::nullopt;
      }
      return 0;
    }
    case WM_NOTIFY:
      return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_SIZE:
      resize_.OnSize(wParam);
      return std::nullopt;
    case WM_GETMINMAXINFO:
      resize_.OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
      return 0;
    case WM_DROPFILES:
      OnDropFiles(reinterpret_cast<HDROP>(wParam));
      return 0;
    default:
      return std::nullopt;
  }
}

void CMainDlg::OnInitDialog() {
  CreateStatusLine();
  // The resize map, the size grip, and the template's size as the least size.
  resize_.Init(Window(),
               {{IDC_PATHBOX, Follow::Stretches, Follow::Stays},
                {ID_CHECK, Follow::Moves, Follow::Stays},
                {IDC_SUBFOLDERS, Follow::Moves, Follow::Stays},
                {ID_OPEN_PARK, Follow::Moves, Follow::Stays},
                {IDC_OBJECTLIST, Follow::Stretches, Follow::Stretches},
                {IDC_STATUSLINE, Follow::Stretches, Follow::Moves}},
               true);
  SetWindowTextW(Window(), L"Quarvel");

  const auto icon = [this](int cx, int cy) {
    return static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON, GetSystemMetrics(cx),
                                         GetSystemMetrics(cy), LR_SHARED));
  };
  SendMessageW(Window(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon(SM_CXICON, SM_CYICON)));
  SendMessageW(Window(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon(SM_CXSMICON, SM_CYSMICON)));

  if (HMENU systemMenu = GetSystemMenu(Window(), FALSE)) AppendMenuW(systemMenu, MF_STRING, ID_APP_ABOUT, L"About...");

  keys_ = LoadAcceleratorsW(instance_, MAKEINTRESOURCEW(IDR_MAINKEYS));
  SetWindowTextW(OpenParkButton(), WideFromUtf8(kOpenParkText).c_str());

  pathBox_.Attach(PathBox());
  SetWindowTextW(PathBox(), WideFromLocal(std::string_view(AppSettings.ObjDataPath,
                                                           strnlen(AppSettings.ObjDataPath, sizeof AppSettings.ObjDataPath)))
                                .c_str());
  CheckDlgButton(Window(), IDC_SUBFOLDERS, controller_->Subfolders() ? BST_CHECKED : BST_UNCHECKED);
  list_.Init(GetDlgItem(Window(), IDC_OBJECTLIST), instance_, IDB_FLAGS);
  // With nothing remembered, the window opens large enough for a typical row and some
  // twenty rows, centred; a remembered rectangle is used as it stands.
  const WindowSize first = FirstRunSize();
  SetWindowPos(Window(), nullptr, 0, 0, first.width, first.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RestoreWindowRect(Window(), AppSettings.WindowPos);
  controller_->UpdateCheck();
}

WindowSize CMainDlg::FirstRunSize() const {
  RECT list{};
  GetWindowRect(list_.Window(), &list);
  const SIZE least = resize_.MinimumSize();
  return FirstMainWindowSize({least.cx, least.cy}, {list.right - list.left, list.bottom - list.top},
                             list_.Measures(), WorkAreaOf(Window()));
}

void CMainDlg::CreateStatusLine() {
  // A status window along the dialog's bottom, inside the template's size: the list gives
  // up the room, keeping its margin above it. The dialog's size grip lies over its right
  // end, so the status window draws none of its own.
  statusLine_ = CreateWindowExW(0, STATUSCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                                Window(), reinterpret_cast<HMENU>(INT_PTR(IDC_STATUSLINE)), instance_, nullptr);
  if (statusLine_ == nullptr) return;
  HWND list = GetDlgItem(Window(), IDC_OBJECTLIST);
  RECT client{};
  GetClientRect(Window(), &client);
  const RECT status = ChildRect(statusLine_);
  const RECT listRect = ChildRect(list);
  const LONG margin = client.bottom - listRect.bottom;
  SetWindowPos(list, nullptr, 0, 0, listRect.right - listRect.left, status.top - margin - listRect.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMainDlg::ShowScanStatus(const std::string& text) {
  if (statusLine_ != nullptr) SendMessageW(statusLine_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(WideFromUtf8(text).c_str()));
}

std::optional<LRESULT> CMainDlg::OnNotify(const NMHDR& header) {
  // The list, with the header it owns, is the only control that notifies.
  switch (header.code) {
    case HDN_ITEMCLICKW:
    case HDN_ITEMCLICKA:
      SortObjectList(reinterpret_cast<const NMHEADERW&>(header).iItem);
      return 0;
    case HDN_DIVIDERDBLCLICKW:
    case HDN_DIVIDERDBLCLICKA:
      // After the list's own fitting, whenever it comes.
      PostMessageW(Window(), UWM_FITCOLUMN, WPARAM(reinterpret_cast<const NMHEADERW&>(header).iItem), 0);
      return TRUE;
    case NM_DBLCLK:
      controller_->OnDoubleClick(reinterpret_cast<const NMITEMACTIVATE&>(header).iItem);
      return 0;
    case NM_CUSTOMDRAW:
      if (header.hwndFrom != list_.Window()) return std::nullopt;
      return list_.OnCustomDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&header)));
    case LVN_ODFINDITEMW:
      return list_.OnFindItem(reinterpret_cast<const NMLVFINDITEMW&>(header));
    case LVN_KEYDOWN:
      // Delete runs the Delete command, which asks first.
      if (reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == VK_DELETE && GetKeyState(VK_CONTROL) >= 0 &&
          GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_MENU) >= 0) {
        controller_->RunCommand(RowCommand::Delete);
      }
      return 0;
    case LVN_GETDISPINFOW:
      list_.OnGetDispInfo(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header)));
      return 0;
    default:
      return std::nullopt;
  }
}

void CMainDlg::SortObjectList(int column) {
  controller_->SortObjectList(column);
  if (const int row = SelectedRow(); row >= 0) ListView_EnsureVisible(list_.Window(), row, FALSE);
}

bool CMainDlg::OnContextMenu(LPARAM lParam) {
  using Request = MainWindowController::ContextMenuRequest;
  POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  // The keyboard's menu key and Shift+F10 report -1, -1.
  Request request = Request::Keyboard;
  if (!(at.x == -1 && at.y == -1)) {
    POINT inside = at;
    ScreenToClient(Window(), &inside);
    RECT client{};
    GetClientRect(Window(), &client);
    request = PtInRect(&client, inside) != FALSE ? Request::AtPoint : Request::Outside;
  }
  switch (controller_->OnContextMenu(request)) {
    case MainWindowController::ContextMenuAnswer::Beep: return true;
    case MainWindowController::ContextMenuAnswer::NotHere: return false;
    case MainWindowController::ContextMenuAnswer::Show: break;
    case MainWindowController::ContextMenuAnswer::ShowAtRow: at = list_.MenuPointAtRow(SelectedRow()); break;
  }
  HMENU menu = LoadMenuW(instance_, MAKEINTRESOURCEW(IDR_CONTEXT));
  if (menu == nullptr) return true;
  if (HMENU popup = GetSubMenu(menu, 0)) {
    SetMenuDefaultItem(popup, ID_OBJECT_VIEW, FALSE);
    TrackPopupMenu(popup, TPM_RIGHTBUTTON, at.x, at.y, 0, Window(), nullptr);
  }
  DestroyMenu(menu);
  return true;
}

void CMainDlg::OnDropFiles(HDROP drop) {
  POINT at{};
  const bool inClient = DragQueryPoint(drop, &at) != FALSE;
  RECT client{};
  GetClientRect(Window(), &client);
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
  CWaitCursor wait;
  if (Window() == nullptr || list_.Window() == nullptr) return false;
  return controller_->AddDroppedFile(path);
}

void CMainDlg::CloseDialog(int commandId) {
  if (Window() == nullptr || !controller_->Close(commandId)) return;
  DestroyWindow(Window());
}

void CMainDlg::OnDestroy() {
  // What the worker posted and the window has not taken yet is handed on (the channel is
  // closed, so it is dropped) and freed.
  TakeResults();
  controller_->Scan().Close();
  ClearObjectRows();
  pathBox_.Detach();
}

bool CMainDlg::PreTranslateMessage(MSG& message) {
  if (Window() == nullptr) return false;
  // The window's keys, wherever its focus is (not in the windows it opens).
  if (keys_ != nullptr && (message.hwnd == Window() || IsChild(Window(), message.hwnd)) &&
      TranslateAcceleratorW(Window(), keys_, &message))
    return true;
  return IsDialogMessageW(Window(), &message) != FALSE;
}

HWND CMainDlg::OpenParkButton() const { return Item(ID_OPEN_PARK); }

std::string CMainDlg::PathText() const { return WindowTextUtf8(PathBox()); }

void CMainDlg::SetPathText(const std::string& text) { SetWindowTextW(PathBox(), WideFromUtf8(text).c_str()); }

void CMainDlg::EnableCheck(bool enabled) {
  HWND check = CheckButton();
  if (check == nullptr || (IsWindowEnabled(check) != FALSE) == enabled) return;
  // A button that loses the focus as it is disabled would leave the keyboard nowhere.
  if (!enabled && GetFocus() == check) SendMessageW(Window(), WM_NEXTDLGCTL, 0, FALSE);
  EnableWindow(check, enabled);
}

void CMainDlg::OpenImageViewer(const ObjectEntry& entry) { RunImageViewer(Window(), entry, prompts_); }

void CMainDlg::OpenProperties(const ObjectEntry& entry) { RunPropertiesDialog(Window(), entry); }

bool CMainDlg::OpenCloneDialog(const ObjectEntry& entry, std::string& writtenPath) {
  return RunCloneDialog(Window(), entry, prompts_, &writtenPath);
}

bool CMainDlg::OpenParkObjects(ParkObjectsFlow& flow) {
  RunParkObjectsDialog(Window(), flow);
  return true;
}

void CMainDlg::ScheduleProgress(std::chrono::milliseconds delay) {
  SetTimer(Window(), kProgressTimer, UINT(delay.count()), nullptr);
}

SettingsRect CMainDlg::WindowRect() const { return WindowRectOf(Window()); }

// The channel lets at most ScanChannel::kMaxInFlight results wait and closes before the
// window goes. Results wait in a list of their own, and a message is posted only when none
// is on its way: a window busy with many results gets one message for them all, not one
// each (under Wine every post and every message taken is a request to its server). A post
// that fails (for want of memory) is tried again with the next result.
void CMainDlg::PostResult(int32_t generation, const ObjectEntry& entry) {
  auto copy = std::unique_ptr<ObjectEntry>(new (std::nothrow) ObjectEntry(entry));
  if (copy == nullptr) return;
  bool post = false;
  {
    std::lock_guard lock(resultsMutex_);
    results_.emplace_back(generation, std::move(copy));
    post = !resultsPosted_;
    resultsPosted_ = true;
  }
  if (post && !PostMessageW(Window(), UWM_SCANRESULT, 0, 0)) {
    std::lock_guard lock(resultsMutex_);
    resultsPosted_ = false;
  }
}

void CMainDlg::TakeResults() {
  std::vector<std::pair<int32_t, std::unique_ptr<ObjectEntry>>> taken;
  {
    std::lock_guard lock(resultsMutex_);
    taken.swap(results_);
    resultsPosted_ = false;
  }
  for (auto& [generation, entry] : taken) controller_->OnScanResult(generation, *entry);
}

void CMainDlg::PostDone(int32_t generation, uint32_t checkedFiles) {
  PostMessageW(Window(), UWM_SCANDONE, WPARAM(checkedFiles), LPARAM(generation));
}

}  // namespace quarvel
