#pragma once
// The About box: program, version and build time, credits, the maker's two links and
// the disclaimer about the game, whose text pulses in red.
#include <QDialog>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <memory>

class QAction;
class CHyperLink;
namespace Ui {
class AboutDlg;
}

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
  int32_t redLevel_ = 255;
  int32_t step_ = -10;
  QTimer pulse_;
};

// The version line: "<version> as of\n<time> <date>", the time and date in the form the
// compiler's __TIME__ ("09:07:03") and __DATE__ ("Mar  5 2024") give them.
QString AboutVersionText(const char* version, const char* time, const char* date);

// One step of the pulse, taken on every paint of the disclaimer: the step turns to +10
// below 30 and to -10 above 245, then is added. From 255 and -10 the level runs 245,
// 235, ... 25, 35, ... 255, 245, ...: a cycle of 46 paints.
void AdvanceRedLevel(int32_t& level, int32_t& step);

// Opens the About box, modal, owned by the window active at that moment (`owner` when
// none is).
void ShowAboutBox(QWidget* owner);

// Makes "About..." reachable from `window`: an action with the shortcut F1 (and the
// About role, so a native application menu places it where users expect it), added to
// the window so that the shortcut works, which opens the box. The window may also put
// the returned action into its menus.
QAction* AddAboutEntry(QWidget* window);
