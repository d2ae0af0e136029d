#include "win32/DibDrawing.h"

#include <cstring>

namespace quarvel {

void DrawImageDib(HDC dc, const CImageDib& dib, int x, int y, int width, int height) {
  if (dc == nullptr || !dib.HasBitmap()) return;
  const std::span<const uint8_t> packed = dib.Packed();
  const auto* info = reinterpret_cast<const BITMAPINFO*>(packed.data());
  const uint8_t* rows = packed.data() + kDibHeaderSize + 4 * kDibColourTableEntries;
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchDIBits(dc, x, y, width, height, 0, 0, dib.Width(), dib.Height(), rows, info, DIB_RGB_COLORS, SRCCOPY);
}

bool PutImageDibOnClipboard(const CImageDib& dib) {
  if (!dib.HasBitmap()) return false;
  if (!EmptyClipboard()) return false;
  const std::span<const uint8_t> packed = dib.Packed();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, packed.size());
  if (block == nullptr) return false;
  void* to = GlobalLock(block);
  if (to == nullptr) {
    GlobalFree(block);
    return false;
  }
  std::memcpy(to, packed.data(), packed.size());
  GlobalUnlock(block);
  if (SetClipboardData(CF_DIB, block) == nullptr) {
    GlobalFree(block);  // still ours: the clipboard did not take it
    return false;
  }
  return true;
}

}  // namespace quarvel
