#pragma once
// A CImageDib on a device context and on the clipboard.
#include "inspect/ImageDib.h"
#include "win32/WinApi.h"

namespace quarvel {

// Draws the whole bitmap into x, y, width x height of `dc`, each pixel repeated or
// dropped (COLORONCOLOR), never blended. Nothing without a bitmap or a device context.
void DrawImageDib(HDC dc, const CImageDib& dib, int x, int y, int width, int height);

// With the clipboard opened by the caller: empties it and puts the packed bitmap there
// as CF_DIB. False without a bitmap, when emptying fails or the memory cannot be had.
bool PutImageDibOnClipboard(const CImageDib& dib);

}  // namespace quarvel
