#pragma once
// Drawing through an off-screen bitmap that is put on the target in one step, so that
// a repaint does not flicker.
#include <functional>

#include "win32/GdiObjects.h"

namespace quarvel {

// A bitmap compatible with `target` covering `area` (in the target's coordinates); what
// is drawn into Dc() at those coordinates lands in it.
class CMemorySurface {
public:
  CMemorySurface(HDC target, const RECT& area);
  ~CMemorySurface();
  CMemorySurface(const CMemorySurface&) = delete;
  CMemorySurface& operator=(const CMemorySurface&) = delete;

  // False when the bitmap could not be made; Dc() is then the target itself.
  bool Ready() const { return dc_ != nullptr && bitmap_; }
  HDC Dc() const { return Ready() ? dc_ : target_; }
  // Copies the whole area to the target.
  void CopyToTarget() const;

private:
  HDC target_;
  RECT area_;
  HDC dc_ = nullptr;
  CBitmapHandle bitmap_;
  HGDIOBJ oldBitmap_ = nullptr;
};

using DrawInto = std::function<void(HDC)>;

// WM_PAINT: draws the whole client area of `window` through an off-screen bitmap.
void PaintBuffered(HWND window, const DrawInto& draw);
// WM_PRINTCLIENT: the same into `target`, through a bitmap of its clip box.
void PrintBuffered(HDC target, const DrawInto& draw);

}  // namespace quarvel
