#pragma once
// The program's pictures, drawn at start-up: the flag strip of the object list and the
// program icon.
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace quarvel {

constexpr int kFlagSize = 24;
constexpr int kFlagCount = 4;

// The 96 x 24 strip of four 24 x 24 flags side by side: red (Error), yellow (Warning),
// green (Ok), and a small red and a small green flag divided by a diagonal. Its
// background is RGB(255, 0, 255), the colour that counts as transparent.
QImage DrawFlagStrip();

// The strip cut into its four images, the transparent colour removed. Index 0 to 3;
// any other index gives a null pixmap. Window thread only.
const QPixmap& FlagIcon(int index);

// The program icon at the usual sizes (16 to 256 pixels).
QIcon ProgramIcon();
QImage DrawProgramIcon(int size);

}  // namespace quarvel
