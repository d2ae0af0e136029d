#include "win32/ParkObjectsDlg.h"

#include <algorithm>

#include "res/win32/MainIds.h"
#include "win32/DialogPlacement.h"
#include "win32/DialogText.h"
#include "win32/ReportList.h"

namespace quarvel {

namespace {

// A fitted column is never wider than this.
constexpr int kMaxFittedWidth = 420;

}  // namespace

CParkObjectsDlg::~CParkObjectsDlg() { flow_.SetView(nullptr); }

void CParkObjectsDlg::Run(HWND owner) { RunModal(owner, IDD_PARK_OBJECTS); }

int CParkObjectsDlg::FlowColumn(int listColumn) const {
  return listColumn >= 0 && size_t(listColumn) < columns_.size() ? columns_[size_t(listColumn)] : -1;
}

int CParkObjectsDlg::ListColumn(int column) const {
  const auto found = std::find(columns_.begin(), columns_.end(), column);
  return found != columns_.end() ? int(found - columns_.begin()) : -1;
}

std::optional<LRESULT> CParkObjectsDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInit();
      return FALSE;  // the focus is on Close
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_PARK_EXTRACT: flow_.Extract(); return 0;
        case IDOK:
        case IDCANCEL: Close(LOWORD(wParam)); return 0;
        default: return std::nullopt;
      }
    case WM_NOTIFY:
      return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_SIZE:
      resize_.OnSize(wParam);
      ShowPaths();  // their room changed
      // The last column takes what is left of the list.
      if (!columns_.empty()) ListView_SetColumnWidth(list_, int(columns_.size()) - 1, LVSCW_AUTOSIZE_USEHEADER);
      InvalidateRect(Window(), nullptr, TRUE);
      return 0;
    case WM_GETMINMAXINFO:
      resize_.OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
      return 0;
  }
  return std::nullopt;
}

std::optional<LRESULT> CParkObjectsDlg::OnNotify(const NMHDR& header) {
  switch (header.code) {
    case HDN_ITEMCLICKW:
    case HDN_ITEMCLICKA:
      flow_.SortByColumn(FlowColumn(reinterpret_cast<const NMHEADERW&>(header).iItem));
      return 0;
    case LVN_GETDISPINFOW: {
      LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header))->item;
      const ParkObjectRow* row = flow_.RowAt(item.iItem);
      const int column = FlowColumn(item.iSubItem);
      if ((item.mask & LVIF_TEXT) != 0)
        CopyCellText(item, row != nullptr && column >= 0 ? WideFromUtf8(row->cells[size_t(column)]) : std::wstring());
      if ((item.mask & LVIF_IMAGE) != 0) item.iImage = row != nullptr ? row->flag : -1;
      return 0;
    }
    case LVN_GETINFOTIPW: {
      // A row's details in full, where its column cuts them short.
      auto& tip = *reinterpret_cast<NMLVGETINFOTIPW*>(const_cast<NMHDR*>(&header));
      const ParkObjectRow* row = flow_.RowAt(tip.iItem);
      if (row != nullptr && tip.pszText != nullptr && tip.cchTextMax > 0) {
        const std::wstring text = WideFromUtf8(row->cells[NeedDetailsColumn]);
        const size_t length = std::min(text.size(), size_t(tip.cchTextMax - 1));
        std::copy_n(text.data(), length, tip.pszText);
        tip.pszText[length] = L'\0';
      }
      return 0;
    }
    default:
      return std::nullopt;
  }
}

void CParkObjectsDlg::OnInit() {
  SetWindowTextUtf8(Window(), ParkObjectsFlow::Caption());
  SetWindowTextUtf8(Item(IDC_PARK_KIND), flow_.KindText());
  SetWindowTextUtf8(Item(IDC_PARK_PACKED), flow_.PackedText());
  SetWindowTextUtf8(Item(IDC_PARK_CHECKSUM), flow_.ChecksumText());
  SetWindowTextUtf8(Item(IDC_PARK_EXTRACT), ParkObjectsFlow::ExtractButtonText());
  const std::string problems = flow_.ProblemsText(), note = flow_.OpenRct2Note();
  SetWindowTextUtf8(Item(IDC_PARK_PROBLEMS), problems);
  SetWindowTextUtf8(Item(IDC_PARK_NOTE), note);
  // The lines with nothing to say give their room to the list, the lowest first.
  list_ = Item(IDC_PARK_LIST);
  if (note.empty()) RemoveBand(ChildRect(Item(IDC_PARK_NOTE)).top, ChildRect(list_).top);
  if (problems.empty())
    RemoveBand(ChildRect(Item(IDC_PARK_PROBLEMS_LABEL)).top, ChildRect(Item(IDC_PARK_FOLDER)).top);

  resize_.Init(Window(),
               {
                   {IDC_PARK_PATH, Follow::Stretches, Follow::Stays},
                   {IDC_PARK_KIND, Follow::Stretches, Follow::Stays},
                   {IDC_PARK_PACKED, Follow::Stretches, Follow::Stays},
                   {IDC_PARK_CHECKSUM, Follow::Stretches, Follow::Stays},
                   {IDC_PARK_PROBLEMS, Follow::Stretches, Follow::Stays},
                   {IDC_PARK_FOLDER, Follow::Stretches, Follow::Stays},
                   {IDC_PARK_SUMMARY, Follow::Stretches, Follow::Stays},
                   {IDC_PARK_NOTE, Follow::Stretches, Follow::Stays},
                   {IDC_PARK_LIST, Follow::Stretches, Follow::Stretches},
                   {IDC_PARK_HINT, Follow::Stretches, Follow::Moves},
                   {IDC_PARK_EXTRACT, Follow::Moves, Follow::Moves},
                   {IDOK, Follow::Moves, Follow::Moves},
               },
               true);

  for (int column = 0; column < kParkObjectsColumnCount; ++column) {
    if (!flow_.ShowsColumn(column)) continue;
    InsertListColumn(list_, int(columns_.size()), kParkObjectsColumns[column], true);
    columns_.push_back(column);
  }
  ListView_SetExtendedListViewStyleEx(list_, ~DWORD(0), LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
  SetFlagImages(list_, GetModuleHandleW(nullptr), IDB_FLAGS);

  flow_.SetView(this);
  ShowMatches();
  FitColumns();

  // At the opening size the first time in a run, where it was left after that.
  if (ParkObjectsStoredRect().IsEmpty()) {
    RECT frame{}, client{};
    GetWindowRect(Window(), &frame);
    GetClientRect(Window(), &client);
    const SIZE least = resize_.MinimumSize();
    const int width = (frame.right - frame.left) - client.right + kParkObjectsOpeningSize.width;
    const int height = (frame.bottom - frame.top) - client.bottom + kParkObjectsOpeningSize.height;
    SetWindowPos(Window(), nullptr, 0, 0, std::max<int>(width, least.cx), std::max<int>(height, least.cy),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RestoreWindowRect(Window(), ParkObjectsStoredRect());
  SetFocus(Item(IDOK));
}

void CParkObjectsDlg::Close(int command) {
  CloseParkObjectsAt(WindowRectOf(Window()));
  End(command);
}

void CParkObjectsDlg::ShowMatches() {
  ShowPaths();
  SetWindowTextUtf8(Item(IDC_PARK_SUMMARY), flow_.SummaryText());
  SetWindowTextUtf8(Item(IDC_PARK_HINT), flow_.ExtractHint());
  HWND extract = Item(IDC_PARK_EXTRACT);
  const bool enabled = flow_.CanExtract();
  // A button that loses the focus as it is disabled would leave the keyboard nowhere.
  if (!enabled && GetFocus() == extract) SendMessageW(Window(), WM_NEXTDLGCTL, 0, FALSE);
  EnableWindow(extract, enabled);

  ListView_SetItemCountEx(list_, flow_.RowCount(), LVSICF_NOSCROLL);
  InvalidateRect(list_, nullptr, FALSE);
  ShowHeaderArrows(list_, [this](int column) { return flow_.ArrowOf(FlowColumn(column)); });
}

void CParkObjectsDlg::ShowPaths() {
  ShowShortenedPath(Item(IDC_PARK_PATH), flow_.PathText());
  ShowShortenedPath(Item(IDC_PARK_FOLDER), flow_.FolderText());
}

void CParkObjectsDlg::FitColumns() {
  const int last = int(columns_.size()) - 1;
  for (int column = 0; column < last; ++column) {
    const int flowColumn = columns_[size_t(column)];
    int width = WidestText(list_, flow_.RowCount(), [&](int row) {
      return WideFromUtf8(flow_.RowAt(row)->cells[size_t(flowColumn)]);
    });
    if (width < 0) continue;  // no rows: the initial widths stay
    width += kCellPadding;
    int flag = 0;
    if (flowColumn == NeedStatusColumn && FlagCellWidth(list_, 0, flag)) width += flag;
    width = std::max(width, HeaderTextRoom(list_, kParkObjectsColumns[flowColumn].header));
    ListView_SetColumnWidth(list_, column, std::min(width, kMaxFittedWidth));
  }
  if (last >= 0) ListView_SetColumnWidth(list_, last, LVSCW_AUTOSIZE_USEHEADER);
}

void CParkObjectsDlg::RemoveBand(int top, int bottom) {
  const int height = bottom - top;
  if (height <= 0) return;
  const int listBottom = ChildRect(list_).bottom;
  for (HWND child = GetWindow(Window(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT rect = ChildRect(child);
    if (rect.top >= top && rect.top < bottom) {
      ShowWindow(child, SW_HIDE);
      continue;
    }
    // What lies under the list stays; the list keeps its bottom edge.
    if (rect.top < bottom || rect.top >= listBottom) continue;
    const int grows = child == list_ ? height : 0;
    SetWindowPos(child, nullptr, rect.left, rect.top - height, rect.right - rect.left,
                 rect.bottom - rect.top + grows, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

}  // namespace quarvel
