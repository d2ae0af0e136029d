#pragma once
// The object list as a report-view list control: a virtual list (LVS_OWNERDATA) over the
// rows of ObjectRows, which own the entries, their texts and their order. The control
// asks for each cell it draws (LVN_GETDISPINFO) and holds nothing but the row count and
// the selection, so a scan of tens of thousands of files adds its rows at once.
#include "win32/WinApi.h"

#include <string>
#include <vector>

#include "app/ObjectRows.h"
#include "app/WindowSizing.h"

namespace quarvel {

// Posted to the list's parent when rows wait to be committed; the parent hands it back
// to CommitRows.
constexpr UINT UWM_COMMITROWS = WM_USER + 4;

class CObjectListView final : private ObjectRows::Observer {
public:
  explicit CObjectListView(ObjectRows& rows) : rows_(rows) {}
  ~CObjectListView() override;
  CObjectListView(const CObjectListView&) = delete;
  CObjectListView& operator=(const CObjectListView&) = delete;

  // Set-up over the dialog's list control: the eight columns, the full-row extended
  // style, the flag images from bitmap `flagBitmap` (without them the rows have no icons).
  void Init(HWND list, HINSTANCE instance, int flagBitmap);
  HWND Window() const { return list_; }

  // The parent's answers to the list's notifications.
  void OnGetDispInfo(NMLVDISPINFOW& info);
  // Type-ahead (LVN_ODFINDITEM): the row whose file name begins with the text typed, from
  // the list's start row on, round past the end (ObjectRows::RowWithFileStartingWith); -1
  // for none.
  int OnFindItem(const NMLVFINDITEMW& find);
  // NM_CUSTOMDRAW: a selected row's flag is drawn again after the list has drawn it
  // blended with the selection colour, as it is (red stays red, green green).
  LRESULT OnCustomDraw(NMLVCUSTOMDRAW& draw);
  // Where the menu asked for from the keyboard shows, in screen coordinates: below the
  // start of the selected row's file name, the row scrolled into view first.
  POINT MenuPointAtRow(int row) const;
  void CommitRows() {
    commitPosted_ = false;
    rows_.CommitPending();
  }

  int SelectedRow() const;
  bool SelectRow(int index);
  // The header's arrows as the rows' sort state says.
  void ShowSortArrows();
  // Fits column `index`: the status column to its flag, the others before the last to
  // their widest cell. The last is from then on never narrower than its widest cell or
  // its header, and fills the rest of the list beyond that.
  void FitColumn(int index);
  void FitColumns();
  // The last column takes what the others leave of the list (LastColumnWidth); this
  // happens by itself whenever the list or another column changes width.
  void FillLastColumn();

  // The list as it lays out a typical row, for the window's first size.
  ObjectListMeasures Measures() const;

  // The text a cell shows, as the list gets it.
  std::wstring CellText(int row, int column) const;

private:
  void RowsPending() override;
  void BeginInsertRows(int first, int last) override;
  void EndInsertRows() override;
  void BeginRemoveRow(int row) override;
  void EndRemoveRow() override;
  void BeginResetRows() override;
  void EndResetRows() override;
  void BeginReorderRows() override;
  void EndReorderRows(const std::vector<int>& newRowOf) override;
  void RowsChanged(int first, int last) override;

  // The widest text of a column over every row, in the list's font; -1 without rows.
  int WidestText(int column) const;
  // A header's width for its text and sort arrow.
  int HeaderWidth(int column) const;

  static LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                   DWORD_PTR self);

  ObjectRows& rows_;
  HWND list_ = nullptr;
  bool commitPosted_ = false;
  int insertedLast_ = -1;
  int removedRow_ = -1;
  int selectedBeforeReorder_ = -1;
  int lastColumnLeast_ = 0;
  bool filling_ = false;
};

}  // namespace quarvel
