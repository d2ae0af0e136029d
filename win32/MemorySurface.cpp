#include "win32/MemorySurface.h"

namespace quarvel {

CMemorySurface::CMemorySurface(HDC target, const RECT& area) : target_(target), area_(area) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  if (target == nullptr || width <= 0 || height <= 0) return;
  dc_ = CreateCompatibleDC(target);
  if (dc_ == nullptr) return;
  bitmap_.Reset(CreateCompatibleBitmap(target, width, height));
  if (!bitmap_) {
    DeleteDC(dc_);
    dc_ = nullptr;
    return;
  }
  oldBitmap_ = SelectObject(dc_, bitmap_.Get());
  SetViewportOrgEx(dc_, -area.left, -area.top, nullptr);
}

CMemorySurface::~CMemorySurface() {
  if (dc_ == nullptr) return;
  SelectObject(dc_, oldBitmap_);
  DeleteDC(dc_);
}

void CMemorySurface::CopyToTarget() const {
  if (!Ready()) return;
  BitBlt(target_, area_.left, area_.top, area_.right - area_.left, area_.bottom - area_.top, dc_, area_.left,
         area_.top, SRCCOPY);
}

void PaintBuffered(HWND window, const DrawInto& draw) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  if (dc == nullptr) return;
  RECT client{};
  GetClientRect(window, &client);
  {
    CMemorySurface surface(dc, client);
    draw(surface.Dc());
    surface.CopyToTarget();
  }
  EndPaint(window, &paint);
}

void PrintBuffered(HDC target, const DrawInto& draw) {
  RECT clip{};
  if (target == nullptr || GetClipBox(target, &clip) == ERROR) return;
  CMemorySurface surface(target, clip);
  draw(surface.Dc());
  surface.CopyToTarget();
}

}  // namespace quarvel
