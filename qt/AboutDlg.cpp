#include "qt/AboutDlg.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QLayout>
#include <QPainter>
#include <QStyle>

#include "qt/HyperLink.h"
#include "qt/RestoreWindowRect.h"
#include "ui_AboutDlg.h"

namespace quarvel {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

CAboutDlg::CAboutDlg(QWidget* owner) : QDialog(owner), ui_(std::make_unique<Ui::AboutDlg>()) {
  ui_->setupUi(this);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  QIcon icon = QApplication::windowIcon();
  if (icon.isNull()) icon = style()->standardIcon(QStyle::SP_DesktopIcon);
  ui_->programIcon->setPixmap(icon.pixmap(32, 32));

  ui_->creditsText->setText(Text(AboutCreditsText()));
  ui_->mailLink->SetTarget(QString::fromLatin1(kAboutMailTarget));
  ui_->mailLink->SetLabel(QString::fromLatin1(kAboutMailLabel));
  ui_->webLink->SetTarget(QString::fromLatin1(kAboutWebTarget));
  ui_->webLink->SetLabel(QString::fromLatin1(kAboutWebLabel));

  // The box paints the disclaimer itself, over its whole area, so nothing is erased
  // first and a repaint does not flicker.
  ui_->warningText->setText(Text(AboutDisclaimerText()));
  ui_->warningText->setAttribute(Qt::WA_OpaquePaintEvent);
  ui_->warningText->installEventFilter(this);

  ui_->versionText->setText(Text(AboutVersionText()));
  setWindowTitle(QStringLiteral("Quarvel"));

  layout()->activate();
  CenterWindow(this);

  pulse_.setInterval(kAboutPulseMilliseconds);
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

}  // namespace quarvel
