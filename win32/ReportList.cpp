#include "win32/ReportList.h"

#include <algorithm>
#include <cwchar>

#include "win32/ContentFit.h"
#include "win32/DialogText.h"

namespace quarvel {

namespace {

int ColumnFormat(ColumnAlignment alignment) {
  switch (alignment) {
    case ColumnAlignment::Centre: return LVCFMT_CENTER;
    case ColumnAlignment::Right: return LVCFMT_RIGHT;
    case ColumnAlignment::Left: break;
  }
  return LVCFMT_LEFT;
}

}  // namespace

void InsertListColumn(HWND list, int index, const ObjectColumnInfo& info, bool withHeader) {
  const std::wstring header = WideFromUtf8(info.header);
  LVCOLUMNW item{};
  item.mask = LVCF_FMT;
  item.fmt = ColumnFormat(info.alignment);
  if (info.initialWidth >= 0) {
    item.mask |= LVCF_WIDTH;
    item.cx = info.initialWidth;
  }
  if (withHeader) {
    item.mask |= LVCF_TEXT;
    item.pszText = const_cast<wchar_t*>(header.c_str());
  }
  SendMessageW(list, LVM_INSERTCOLUMNW, WPARAM(index), reinterpret_cast<LPARAM>(&item));
}

bool SetFlagImages(HWND list, HINSTANCE instance, int flagBitmap) {
  // 24-bit colour rather than 8: an 8-bit image list would map the flags onto the
  // system's halftone colours.
  auto* bitmap = static_cast<HBITMAP>(
      LoadImageW(instance, MAKEINTRESOURCEW(flagBitmap), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (bitmap == nullptr) return false;
  bool set = false;
  HIMAGELIST images = ImageList_Create(kFlagSize, kFlagSize, ILC_COLOR24 | ILC_MASK, 4, 1);
  if (images != nullptr && ImageList_AddMasked(images, bitmap, RGB(255, 0, 255)) >= 0) {
    ListView_SetImageList(list, images, LVSIL_SMALL);
    set = true;
  } else if (images != nullptr) {
    ImageList_Destroy(images);
  }
  ::DeleteObject(bitmap);
  return set;
}

void ShowHeaderArrows(HWND list, const std::function<SortArrow(int)>& arrowOf) {
  HWND header = ListView_GetHeader(list);
  const int count = int(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
  for (int column = 0; column < count; ++column) {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    if (!SendMessageW(header, HDM_GETITEMW, WPARAM(column), reinterpret_cast<LPARAM>(&item))) continue;
    int format = item.fmt & ~(HDF_SORTUP | HDF_SORTDOWN);
    switch (arrowOf(column)) {
      case SortArrow::Up: format |= HDF_SORTUP; break;
      case SortArrow::Down: format |= HDF_SORTDOWN; break;
      case SortArrow::None: break;
    }
    if (format == item.fmt) continue;
    item.fmt = format;
    SendMessageW(header, HDM_SETITEMW, WPARAM(column), reinterpret_cast<LPARAM>(&item));
  }
}

void CopyCellText(LVITEMW& item, const std::wstring& text) {
  if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) return;
  const size_t length = std::min(text.size(), size_t(item.cchTextMax - 1));
  std::wmemcpy(item.pszText, text.data(), length);
  item.pszText[length] = L'\0';
}

int WidestText(HWND list, int rows, const std::function<std::wstring(int)>& textOf) {
  if (rows <= 0) return -1;
  HDC dc = GetDC(list);
  if (dc == nullptr) return -1;
  auto* font = reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0));
  HGDIOBJ oldFont = font != nullptr ? SelectObject(dc, font) : nullptr;
  int widest = 0;
  for (int row = 0; row < rows; ++row) {
    const std::wstring text = textOf(row);
    SIZE size{};
    if (!text.empty() && GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size))
      widest = std::max(widest, int(size.cx));
  }
  if (oldFont != nullptr) SelectObject(dc, oldFont);
  ReleaseDC(list, dc);
  return widest;
}

int HeaderTextRoom(HWND list, const char* text) {
  return TextWidthIn(ListView_GetHeader(list), WideFromUtf8(text)) + kHeaderPadding + kSortArrowRoom;
}

bool FlagCellWidth(HWND list, int row, int& width) {
  RECT icon{}, bounds{};
  icon.left = LVIR_ICON;
  bounds.left = LVIR_BOUNDS;
  if (!SendMessageW(list, LVM_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&icon)) ||
      !SendMessageW(list, LVM_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&bounds))) {
    return false;
  }
  width = (icon.right - bounds.left) + kImagePadding;
  return true;
}

}  // namespace quarvel
