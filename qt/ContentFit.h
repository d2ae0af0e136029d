#pragma once
// Measuring what a dialog's texts and pictures need against the room they have, and
// opening the dialog large enough for them (the rules are WindowSizing's).
#include <QString>

#include "app/WindowSizing.h"

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace quarvel {

class CPathLabel;

// What a widget's whole content needs against the room it has now, in its own font.
// Across: a line edit's text, a path label's full path.
ContentFit LineEditFitAcross(const QLineEdit* edit);
ContentFit PathLabelFitAcross(const CPathLabel* label);
// Down: a text box that wraps its lines at its present width.
ContentFit WrappedTextFitDown(const QPlainTextEdit* edit);

// Lays `window` (hidden, at its opening size) out and makes it larger by `shortfall`
// (GrownToShow, within the work area of its screen).
void GrowWindowBy(QWidget* window, const WindowSize& shortfall);

}  // namespace quarvel
