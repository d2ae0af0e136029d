#include "win32/ObjectListView.h"

#include <algorithm>

#include "win32/ContentFit.h"
#include "win32/DialogText.h"
#include "win32/ReportList.h"

namespace quarvel {

namespace {

constexpr UINT_PTR kListSubclassId = 1;

}  // namespace

// The list destroys the image list it was given when it goes.
CObjectListView::~CObjectListView() {
  rows_.SetObserver(nullptr);
  if (list_ != nullptr && IsWindow(list_)) RemoveWindowSubclass(list_, &CObjectListView::ListProc, kListSubclassId);
}

void CObjectListView::Init(HWND list, HINSTANCE instance, int flagBitmap) {
  list_ = list;
  // The status column shows only its flag.
  for (int column = 0; column < kObjectColumnCount; ++column)
    InsertListColumn(list, column, kObjectColumns[column], column != StatusColumn);
  ListView_SetExtendedListViewStyleEx(list, ~DWORD(0), LVS_EX_FULLROWSELECT);
  SetFlagImages(list, instance, flagBitmap);
  // The last column starts out filling the list, and follows it.
  lastColumnLeast_ = HeaderWidth(DetailsColumn);
  SetWindowSubclass(list, &CObjectListView::ListProc, kListSubclassId, reinterpret_cast<DWORD_PTR>(this));
  FillLastColumn();
  rows_.SetObserver(this);
}

LRESULT CALLBACK CObjectListView::ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                           DWORD_PTR self) {
  const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
  auto* view = reinterpret_cast<CObjectListView*>(self);
  if (message == WM_SIZE) {
    view->FillLastColumn();
  } else if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(window, &CObjectListView::ListProc, kListSubclassId);
    view->list_ = nullptr;
  } else if (message == WM_NOTIFY) {
    // Another column's width changed, by a drag of its divider or by a fit.
    const auto& header = *reinterpret_cast<const NMHEADERW*>(lParam);
    if ((header.hdr.code == HDN_ITEMCHANGEDW || header.hdr.code == HDN_ITEMCHANGEDA) && header.iItem != DetailsColumn &&
        header.pitem != nullptr && (header.pitem->mask & HDI_WIDTH) != 0) {
      view->FillLastColumn();
    }
  }
  return result;
}

void CObjectListView::FillLastColumn() {
  if (list_ == nullptr || filling_) return;
  filling_ = true;
  RECT client{};
  GetClientRect(list_, &client);
  int left = 0;
  for (int column = 0; column < DetailsColumn; ++column) left += ListView_GetColumnWidth(list_, column);
  const int width = LastColumnWidth(client.right - client.left, left, lastColumnLeast_);
  if (width != ListView_GetColumnWidth(list_, DetailsColumn)) ListView_SetColumnWidth(list_, DetailsColumn, width);
  filling_ = false;
}

int CObjectListView::HeaderWidth(int column) const {
  if (column == StatusColumn) return 0;
  return HeaderTextRoom(list_, kObjectColumns[column].header);
}

ObjectListMeasures CObjectListView::Measures() const {
  ObjectListMeasures measures;
  if (list_ == nullptr) return measures;
  // A row's height and its flag's place come from the list's own layout of a row: while
  // the list is empty it is given one for the moment, which nothing draws.
  const bool empty = ListView_GetItemCount(list_) == 0;
  if (empty) ListView_SetItemCountEx(list_, 1, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
  RECT row{};
  row.left = LVIR_BOUNDS;
  if (SendMessageW(list_, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row))) measures.rowHeight = row.bottom - row.top;
  int flag = kFlagSize + kImagePadding;
  FlagCellWidth(list_, 0, flag);
  if (empty) ListView_SetItemCountEx(list_, 0, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);

  for (int column = 0; column < kObjectColumnCount; ++column) {
    ObjectListMeasures::Column& measured = measures.columns[size_t(column)];
    measured.cell = column == StatusColumn
                        ? flag
                        : TextWidthIn(list_, WideFromUtf8(TypicalRowText(column))) + kCellPadding;
    measured.header = HeaderWidth(column);
  }
  RECT header{}, frame{}, client{};
  GetWindowRect(ListView_GetHeader(list_), &header);
  measures.headerHeight = header.bottom - header.top;
  GetWindowRect(list_, &frame);
  GetClientRect(list_, &client);
  measures.frame = ((frame.right - frame.left) - (client.right - client.left)) / 2;
  measures.scrollBar = GetSystemMetrics(SM_CXVSCROLL);
  return measures;
}

std::wstring CObjectListView::CellText(int row, int column) const {
  return WideFromUtf8(rows_.CellText(row, column));
}

void CObjectListView::OnGetDispInfo(NMLVDISPINFOW& info) {
  LVITEMW& item = info.item;
  const ObjectRows::Row* row = rows_.RowAt(item.iItem);
  if ((item.mask & LVIF_TEXT) != 0) CopyCellText(item, row != nullptr ? CellText(item.iItem, item.iSubItem) : std::wstring());
  if ((item.mask & LVIF_IMAGE) != 0) item.iImage = row != nullptr ? row->entry->status : -1;
}

int CObjectListView::OnFindItem(const NMLVFINDITEMW& find) {
  if ((find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) == 0 || find.lvfi.psz == nullptr) return -1;
  return rows_.RowWithFileStartingWith(Utf8FromWide(find.lvfi.psz), find.iStart);
}

LRESULT CObjectListView::OnCustomDraw(NMLVCUSTOMDRAW& draw) {
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
      const int item = int(draw.nmcd.dwItemSpec);
      return ListView_GetItemState(list_, item, LVIS_SELECTED) != 0 ? CDRF_NOTIFYPOSTPAINT : CDRF_DODEFAULT;
    }
    case CDDS_ITEMPOSTPAINT: {
      const int item = int(draw.nmcd.dwItemSpec);
      const ObjectRows::Row* row = rows_.RowAt(item);
      HIMAGELIST images = ListView_GetImageList(list_, LVSIL_SMALL);
      RECT icon{}, next{};
      if (row == nullptr || images == nullptr || !ListView_GetItemRect(list_, item, &icon, LVIR_ICON)) return CDRF_DODEFAULT;
      int cx = 0, cy = 0;
      ImageList_GetIconSize(images, &cx, &cy);
      // Within the flag's column, as the list clips it.
      if (ListView_GetSubItemRect(list_, item, SourceColumn, LVIR_BOUNDS, &next)) icon.right = std::min(icon.right, next.left);
      const int saved = SaveDC(draw.nmcd.hdc);
      IntersectClipRect(draw.nmcd.hdc, icon.left, icon.top, icon.right, icon.bottom);
      ImageList_Draw(images, row->entry->status, draw.nmcd.hdc, icon.left + (icon.right - icon.left - cx) / 2,
                     icon.top + (icon.bottom - icon.top - cy) / 2, ILD_TRANSPARENT);
      RestoreDC(draw.nmcd.hdc, saved);
      return CDRF_DODEFAULT;
    }
    default: return CDRF_DODEFAULT;
  }
}

POINT CObjectListView::MenuPointAtRow(int row) const {
  POINT at{0, 0};
  if (list_ == nullptr || row < 0) return at;
  ListView_EnsureVisible(list_, row, FALSE);
  RECT file{};
  if (ListView_GetSubItemRect(list_, row, FileColumn, LVIR_BOUNDS, &file)) {
    RECT client{};
    GetClientRect(list_, &client);
    at = {std::max(file.left, client.left) + (file.bottom - file.top) / 2, file.bottom};
  }
  ClientToScreen(list_, &at);
  return at;
}

int CObjectListView::SelectedRow() const {
  return list_ != nullptr ? int(SendMessageW(list_, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED)) : -1;
}

bool CObjectListView::SelectRow(int index) {
  if (list_ == nullptr || index < 0 || index >= ListView_GetItemCount(list_)) return false;
  LVITEMW state{};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  if (!SendMessageW(list_, LVM_SETITEMSTATE, WPARAM(index), reinterpret_cast<LPARAM>(&state))) return false;
  return ListView_EnsureVisible(list_, index, FALSE) != FALSE;
}

void CObjectListView::ShowSortArrows() {
  ShowHeaderArrows(list_, [this](int column) { return rows_.ArrowOf(column); });
}

int CObjectListView::WidestText(int column) const {
  return quarvel::WidestText(list_, rows_.CommittedCount(), [&](int row) { return CellText(row, column); });
}

void CObjectListView::FitColumn(int index) {
  if (list_ == nullptr || index < 0 || index >= kObjectColumnCount) return;
  // Rows still waiting to be shown count too.
  rows_.CommitPending();
  if (index == DetailsColumn) {
    lastColumnLeast_ = std::max(HeaderWidth(index), WidestText(index) + kCellPadding);
    FillLastColumn();
    return;
  }
  // The widths are measured here rather than by the list's own fitting (LVSCW_AUTOSIZE):
  // a virtual list may measure only the rows in view, and one that asks for every row's
  // text takes its time over tens of thousands of them.
  if (index == StatusColumn) {
    // The flag with the room the list leaves after a row's image.
    int width = 0;
    if (rows_.CommittedCount() > 0 && FlagCellWidth(list_, 0, width)) ListView_SetColumnWidth(list_, index, width);
    return;
  }
  const int widest = WidestText(index);
  if (widest >= 0) ListView_SetColumnWidth(list_, index, widest + kCellPadding);
}

void CObjectListView::FitColumns() {
  for (int column = 0; column < kObjectColumnCount; ++column) FitColumn(column);
}

void CObjectListView::RowsPending() {
  if (commitPosted_ || list_ == nullptr) return;
  commitPosted_ = PostMessageW(GetParent(list_), UWM_COMMITROWS, 0, 0) != FALSE;
  if (!commitPosted_) rows_.CommitPending();
}

void CObjectListView::BeginInsertRows(int, int last) { insertedLast_ = last; }

void CObjectListView::EndInsertRows() {
  ListView_SetItemCountEx(list_, insertedLast_ + 1, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
}

void CObjectListView::BeginRemoveRow(int row) { removedRow_ = row; }

// The list moves the selection of the rows after the removed one up with them.
void CObjectListView::EndRemoveRow() { ListView_DeleteItem(list_, removedRow_); }

void CObjectListView::BeginResetRows() {}

void CObjectListView::EndResetRows() { ListView_DeleteAllItems(list_); }

void CObjectListView::BeginReorderRows() { selectedBeforeReorder_ = SelectedRow(); }

// The selection goes with its row to the row's new place.
void CObjectListView::EndReorderRows(const std::vector<int>& newRowOf) {
  const int old = selectedBeforeReorder_;
  if (old >= 0 && size_t(old) < newRowOf.size()) {
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list_, LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&state));
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list_, LVM_SETITEMSTATE, WPARAM(newRowOf[size_t(old)]), reinterpret_cast<LPARAM>(&state));
  }
  InvalidateRect(list_, nullptr, FALSE);
}

// A row's flag and details changed (a name clash found or gone): the list holds no text,
// so drawing the rows again shows the new ones.
void CObjectListView::RowsChanged(int first, int last) { ListView_RedrawItems(list_, first, last); }

}  // namespace quarvel
