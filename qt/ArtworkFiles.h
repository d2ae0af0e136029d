#pragma once
// The program's pictures as the files the Windows program's resources are compiled from:
// the program icon as an .ico file and the flag strip as an 8-bit palette .bmp file. The
// pictures are the ones the Qt program draws (Artwork), so both programs look alike.
#include <QByteArray>
#include <QImage>

namespace quarvel {

// The sizes the icon file holds, in pixels.
constexpr int kIconFileSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The .ico file: one image per size of kIconFileSizes, 32-bit colour with alpha and a
// mask (the mask is set where a pixel is less than half opaque); 256 pixels as PNG.
QByteArray ProgramIconFile();

// The flag strip as the list's image list takes it: 96 x 24 pixels, 8 bits per pixel
// with a palette of at most 256 colours, RGB(255, 0, 255) where the strip is fully
// transparent. A pixel the painting covered only in part is laid over white, the list's
// background; no such pixel comes out as the transparent colour.
QImage FlagStripBitmap();
// That bitmap as a .bmp file (bottom-up, uncompressed).
QByteArray FlagStripBitmapFile();

}  // namespace quarvel
