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

// The sizes the program icon is drawn at: the usual sizes of icon themes.
constexpr int kProgramIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The program icon at those sizes, and at any one size.
QIcon ProgramIcon();
QImage DrawProgramIcon(int size);

}  // namespace quarvel
