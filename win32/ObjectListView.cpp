#include "win32/ObjectListView.h"

#include "win32/DialogText.h"
#include "win32/ReportList.h"

namespace quarvel {

// The list destroys the image list it was given when it goes.
CObjectListView::~CObjectListView() { rows_.SetObserver(nullptr); }

void CObjectListView::Init(HWND list, HINSTANCE instance, int flagBitmap) {
  list_ = list;
  // The status column shows only its flag.
  for (int column = 0; column < kObjectColumnCount; ++column)
    InsertListColumn(list, column, kObjectColumns[column], column != StatusColumn);
  ListView_SetExtendedListViewStyleEx(list, ~DWORD(0), LVS_EX_FULLROWSELECT);
  SetFlagImages(list, instance, flagBitmap);
  // The last column starts out filling the list.
  ListView_SetColumnWidth(list, DetailsColumn, LVSCW_AUTOSIZE_USEHEADER);
  rows_.SetObserver(this);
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
    ListView_SetColumnWidth(list_, index, LVSCW_AUTOSIZE_USEHEADER);
    return;
  }
  // The widths are measured here rather than by the list's own fitting (LVSCW_AUTOSIZE):
  // a virtual list may measure only the rows in view, and one that asks for every row's
  // text takes its time over tens of thousands of them.
  if (index == StatusColumn) {
    // The flag with the room the list leaves after a row's image.
    const int room = ImageRoom(list_);
    if (room >= 0) ListView_SetColumnWidth(list_, index, room);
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

}  // namespace quarvel
