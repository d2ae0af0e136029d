#pragma once
// The About box: program, version and build time, credits, the maker's two links and
// the disclaimer about the game, whose text pulses in red.
#include <QDialog>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <memory>

#include "app/AboutTexts.h"

namespace Ui {
class AboutDlg;
}

class QAction;

namespace quarvel {

class CHyperLink;

class CAboutDlg : public QDialog {
  Q_OBJECT

public:
  // Builds the box centred over `owner`; the pulse starts at red 255, falling. Run it
  // with exec() (modal); "Cheers!" or Enter accept it, Esc or the close box reject it.
  explicit CAboutDlg(QWidget* owner = nullptr);
  ~CAboutDlg() override;

  int32_t RedLevel() const { return redLevel_; }
  QWidget* Disclaimer() const;
  CHyperLink* MailLink() const;
  CHyperLink* WebLink() const;
  QString VersionText() const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void PaintDisclaimer(QWidget* disclaimer);

  std::unique_ptr<Ui::AboutDlg> ui_;
  int32_t redLevel_ = kAboutFirstRedLevel;
  int32_t step_ = kAboutFirstRedStep;
  QTimer pulse_;
};

// Opens the About box, modal, owned by the window active at that moment (`owner` when
// none is).
void ShowAboutBox(QWidget* owner);

// Makes "About..." reachable from `window`: an action with the shortcut F1 (and the
// About role, so a native application menu places it where users expect it), added to
// the window so that the shortcut works, which opens the box. The window may also put
// the returned action into its menus.
QAction* AddAboutEntry(QWidget* window);

}  // namespace quarvel
