#include "win32/GdiObjects.h"

namespace quarvel {

int ScreenPixelsPerInchY() {
  HDC screen = CreateCompatibleDC(nullptr);
  if (screen == nullptr) return 96;
  const int perInch = GetDeviceCaps(screen, LOGPIXELSY);
  DeleteDC(screen);
  return perInch > 0 ? perInch : 96;
}

HFONT CreateFamilyFont(int points, int weight, BYTE pitchAndFamily) {
  LOGFONTW font{};
  font.lfHeight = -MulDiv(points, ScreenPixelsPerInchY(), 72);
  font.lfWeight = weight;
  font.lfPitchAndFamily = pitchAndFamily;
  return CreateFontIndirectW(&font);
}

}  // namespace quarvel
