#include "app/AboutDlg.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QLayout>
#include <QPainter>
#include <QStringList>
#include <QStyle>

#include "app/HyperLink.h"
#include "app/RestoreWindowRect.h"
#include "ui_AboutDlg.h"

namespace {

constexpr char kVersion[] = "v1.10";
constexpr int kPulseMilliseconds = 60;

// The maker's addresses. Placeholders on a reserved domain until the real ones are
// known; the labels are what the box shows.
constexpr char kMailTarget[] = "mailto:brindlecote@example.org";
constexpr char kMailLabel[] = "Brindlecote";
constexpr char kWebTarget[] = "https://brindlecote.example.org/";
constexpr char kWebLabel[] = "brindlecote.example.org";

// The host of the programmers' web site whose published code portions of the program
// build on: none does, so the line stays empty.
constexpr char kCreditsSite[] = "";

QString CreditsText() {
  return QStringList{QStringLiteral("Portions based on source code published at"),
                     QString::fromLatin1(kCreditsSite), QString(),
                     QStringLiteral("MD5 Message-Digest Algorithm"),
                     QStringLiteral("Copyright (C) 1990 RSA Data Security, Inc.")}
      .join(u'\n');
}

QString DisclaimerText() {
  return QStringLiteral(
      "\"ROLLERCOASTER TYCOON 2\" is a commercial game owned by Chris Sawyer and "
      "distributed by Infogrames Interactive and Atari. This program is in no way "
      "affiliated with or recognized by Chris Sawyer, Infogrames Interactive or Atari.");
}

}  // namespace

QString AboutVersionText(const char* version, const char* time, const char* date) {
  return QStringLiteral("%1 as of\n%2 %3")
      .arg(QString::fromLatin1(version), QString::fromLatin1(time), QString::fromLatin1(date));
}

void AdvanceRedLevel(int32_t& level, int32_t& step) {
  if (level < 30)
    step = 10;
  else if (level > 245)
    step = -10;
  level += step;
}

CAboutDlg::CAboutDlg(QWidget* owner) : QDialog(owner), ui_(std::make_unique<Ui::AboutDlg>()) {
  ui_->setupUi(this);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  QIcon icon = QApplication::windowIcon();
  if (icon.isNull()) icon = style()->standardIcon(QStyle::SP_DesktopIcon);
  ui_->programIcon->setPixmap(icon.pixmap(32, 32));

  ui_->creditsText->setText(CreditsText());
  ui_->mailLink->SetTarget(QString::fromLatin1(kMailTarget));
  ui_->mailLink->SetLabel(QString::fromLatin1(kMailLabel));
  ui_->webLink->SetTarget(QString::fromLatin1(kWebTarget));
  ui_->webLink->SetLabel(QString::fromLatin1(kWebLabel));

  // The box paints the disclaimer itself, over its whole area, so nothing is erased
  // first and a repaint does not flicker.
  ui_->warningText->setText(DisclaimerText());
  ui_->warningText->setAttribute(Qt::WA_OpaquePaintEvent);
  ui_->warningText->installEventFilter(this);

  ui_->versionText->setText(AboutVersionText(kVersion, __TIME__, __DATE__));
  setWindowTitle(QStringLiteral("Quarvel"));

  layout()->activate();
  CenterWindow(this);

  pulse_.setInterval(kPulseMilliseconds);
  connect(&pulse_, &QTimer::timeout, this, [this] { ui_->warningText->repaint(); });
  pulse_.start();
  ui_->cheersButton->setFocus();
}

CAboutDlg::~CAboutDlg() = default;

QWidget* CAboutDlg::Disclaimer() const { return ui_->warningText; }
CHyperLink* CAboutDlg::MailLink() const { return ui_->mailLink; }
CHyperLink* CAboutDlg::WebLink() const { return ui_->webLink; }
QString CAboutDlg::VersionText() const { return ui_->versionText->text(); }

bool CAboutDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->warningText && event->type() == QEvent::Paint) {
    PaintDisclaimer(ui_->warningText);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void CAboutDlg::PaintDisclaimer(QWidget* disclaimer) {
  AdvanceRedLevel(redLevel_, step_);
  QPainter painter(disclaimer);
  const QRect area = disclaimer->rect();
  painter.fillRect(area, palette().color(QPalette::Window));
  painter.setPen(QColor(redLevel_, 0, 0));
  painter.setFont(disclaimer->font());
  painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, ui_->warningText->text());
}

void ShowAboutBox(QWidget* owner) {
  QWidget* active = QApplication::activeWindow();
  CAboutDlg box(active ? active : owner);
  box.exec();
}

QAction* AddAboutEntry(QWidget* window) {
  auto* action = new QAction(QStringLiteral("About..."), window);
  action->setShortcut(QKeySequence(Qt::Key_F1));
  action->setShortcutContext(Qt::WindowShortcut);
  action->setMenuRole(QAction::AboutRole);
  QObject::connect(action, &QAction::triggered, window, [window] { ShowAboutBox(window); });
  window->addAction(action);
  return action;
}
