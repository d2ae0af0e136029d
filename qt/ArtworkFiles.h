#pragma once
// The program's pictures as files: for the Windows program's resources, the program icon
// as an .ico file and the flag strip as an 8-bit palette .bmp file; for an installation
// on a freedesktop.org desktop, the program icon as PNG files at the icon theme's sizes.
// The pictures are the ones the Qt program draws (Artwork), so every program looks alike.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

namespace quarvel {

// One file to write: its path under the folder it is written to, and its bytes.
struct ArtworkFile {
  QString path;
  QByteArray bytes;
};

// The Windows resources' files: Quarvel.ico (ProgramIconFile) and Flags.bmp
// (FlagStripBitmapFile).
std::vector<ArtworkFile> WindowsArtworkFiles();
// The program icon (DrawProgramIcon) at every size of kProgramIconSizes as
// <N>x<N>/apps/`name`.png, the layout of an icon theme.
std::vector<ArtworkFile> IconThemeFiles(const QString& name);

// Writes `files` under `folder`, making the folders they need. False, after saying which
// file on stderr, when one cannot be written.
bool WriteArtworkFiles(const QString& folder, const std::vector<ArtworkFile>& files);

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
