#include "win32/ImageViewDlg.h"

#include "res/win32/DialogIds.h"
#include "win32/WaitCursor.h"
#include "win32/ContentFit.h"
#include "win32/DialogPlacement.h"
#include "win32/DialogText.h"
#include "win32/DibDrawing.h"
#include "win32/GdiObjects.h"
#include "win32/MemorySurface.h"

namespace quarvel {

namespace {

// The scroll bar's notification codes as the viewer knows them; nullopt for the codes
// it has no use for.
std::optional<ScrollCode> ScrollCodeOf(int code) {
  switch (code) {
    case SB_LINELEFT: return ScrollCode::LineLeft;
    case SB_LINERIGHT: return ScrollCode::LineRight;
    case SB_PAGELEFT: return ScrollCode::PageLeft;
    case SB_PAGERIGHT: return ScrollCode::PageRight;
    case SB_THUMBPOSITION: return ScrollCode::ThumbPosition;
    case SB_THUMBTRACK: return ScrollCode::ThumbTrack;
    case SB_LEFT: return ScrollCode::LeftEnd;
    case SB_RIGHT: return ScrollCode::RightEnd;
    case SB_ENDSCROLL: return ScrollCode::EndScroll;
    default: return std::nullopt;
  }
}

}  // namespace

bool CImageViewDlg::Open() {
  CWaitCursor wait;
  return flow_.Open();
}

void CImageViewDlg::Run(HWND owner) { RunModal(owner, IDD_OBJECT_IMAGE); }

RECT CImageViewDlg::ImageArea() const {
  HWND area = Item(IDC_IMAGE_AREA);
  return area != nullptr ? ChildRect(area) : RECT{};
}

std::optional<LRESULT> CImageViewDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInit();
      return TRUE;
    case WM_HSCROLL:
      if (reinterpret_cast<HWND>(lParam) != Item(IDC_IMAGE_SCROLL)) return std::nullopt;
      OnScroll(LOWORD(wParam), int16_t(HIWORD(wParam)));
      return 0;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_IMAGE_COPY:
          if (HIWORD(wParam) == BN_CLICKED) OnCopy();
          return 0;
        case IDOK:
        case IDCANCEL:
          Close(LOWORD(wParam));
          return 0;
      }
      return std::nullopt;
    case WM_SIZE:
      OnSize(wParam);
      return 0;
    case WM_GETMINMAXINFO:
      resize_.OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
      return 0;
    case WM_ERASEBKGND:
      return TRUE;  // the paint covers everything
    case WM_PAINT:
      PaintBuffered(Window(), [this](HDC dc) { Draw(dc); });
      return 0;
    case WM_PRINTCLIENT:
      PrintBuffered(reinterpret_cast<HDC>(wParam), [this](HDC dc) { Draw(dc); });
      return 0;
  }
  return std::nullopt;
}

void CImageViewDlg::OnInit() {
  resize_.Init(Window(),
               {
                   {IDC_IMAGE_COPY, Follow::Stays, Follow::Moves},
                   {IDC_IMAGE_SCROLL, Follow::Stretches, Follow::Stays},
                   {IDC_STATIC, Follow::Stretches, Follow::Moves},
                   {IDC_IMAGE_AREA, Follow::Stretches, Follow::Stretches},
               },
               false);
  if (!flow_.IsOpened()) {
    End(IDCANCEL);
    return;
  }
  // It opens large enough to show the first image at its own size at least, and its
  // caption whole; a remembered rectangle is used as it stands.
  ShowImage(0);
  const RECT area = ImageArea();
  GrowWindowBy(Window(), {Shortfall({{Viewer().bitmap().Width(), int32_t(area.right - area.left)},
                                     CaptionFitAcross(Window())}),
                          Shortfall({{Viewer().bitmap().Height(), int32_t(area.bottom - area.top)}})});
  RestoreWindowRect(Window(), flow_.StoredRect());
  HWND bar = Item(IDC_IMAGE_SCROLL);
  SetScrollPos(bar, SB_CTL, 0, FALSE);
  SetScrollRange(bar, SB_CTL, 0, Viewer().imageCount() - 1, FALSE);
}

void CImageViewDlg::ShowImage(int32_t index) {
  if (index == Viewer().currentIndex()) return;
  const bool shown = flow_.ShowImage(index);
  // A failed render may already have replaced the bitmap with the new, blank one.
  InvalidateRect(Window(), nullptr, FALSE);
  if (!shown) return;
  SetWindowTextUtf8(Window(), Viewer().Caption());
  SetWindowTextUtf8(ChildWithId(Window(), IDC_STATIC), Viewer().SizeLine());
}

void CImageViewDlg::OnScroll(int code, int thumb) {
  const std::optional<ScrollCode> known = ScrollCodeOf(code);
  if (!known) return;
  const std::optional<int32_t> target =
      ScrollTarget(*known, Viewer().currentIndex(), thumb, Viewer().imageCount());
  if (!target) return;
  ShowImage(*target);
  SetScrollPos(Item(IDC_IMAGE_SCROLL), SB_CTL, Viewer().currentIndex(), TRUE);
}

void CImageViewDlg::OnCopy() {
  flow_.CopyToClipboard([this](const CImageDib& dib) {
    if (!OpenClipboard(Window())) return false;
    const bool put = PutImageDibOnClipboard(dib);
    CloseClipboard();
    return put;
  });
}

void CImageViewDlg::OnSize(WPARAM sizeType) {
  resize_.OnSize(sizeType);
  // The image is drawn again at its new scale, at once.
  RedrawWindow(Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CImageViewDlg::Close(int result) {
  flow_.Close(WindowRectOf(Window()));
  End(result);
}

void CImageViewDlg::Draw(HDC dc) const {
  RECT client{};
  GetClientRect(Window(), &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  const CImageDib& dib = Viewer().bitmap();
  if (Item(IDC_IMAGE_AREA) == nullptr || !dib.HasBitmap()) return;
  const RECT area = ImageArea();
  const int32_t width = dib.Width(), height = dib.Height();
  const std::optional<ImagePlacement> placed =
      PlaceImage(area.right - area.left, area.bottom - area.top, width, height);
  if (!placed) return;
  DrawImageDib(dc, dib, area.left, area.top, placed->width, placed->height);

  const GridLines grid = ImageGridLines(flow_.GridShown(), *placed, width, height);
  if (grid.rows.empty() && grid.columns.empty()) return;
  CPenHandle pen(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE)));
  CSelectObject selected(dc, pen.Get());
  for (const int32_t y : grid.rows) {
    MoveToEx(dc, area.left, area.top + y, nullptr);
    LineTo(dc, area.left + placed->width, area.top + y);
  }
  for (const int32_t x : grid.columns) {
    MoveToEx(dc, area.left + x, area.top, nullptr);
    LineTo(dc, area.left + x, area.top + placed->height);
  }
}

}  // namespace quarvel
