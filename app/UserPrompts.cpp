#include "app/UserPrompts.h"

#include <cstdio>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QMetaObject>
#include <QThread>

namespace {

class RealPrompts final : public UserPrompts {
public:
  MessageAnswer ShowMessage(QWidget* owner, const QString& text, const QString& caption,
                           MessageIcon icon, MessageButtons buttons) override {
    QMessageBox box(owner);
    box.setText(text);
    // An empty caption leaves the system's default title in place.
    if (!caption.isEmpty()) box.setWindowTitle(caption);
    switch (icon) {
      case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
      case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
      case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
      case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
      case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
      case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        break;
      case MessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
      case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        break;
      case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    switch (clicked != nullptr ? box.standardButton(clicked) : QMessageBox::NoButton) {
      case QMessageBox::Ok: return MessageAnswer::Ok;
      case QMessageBox::Yes: return MessageAnswer::Yes;
      case QMessageBox::No: return MessageAnswer::No;
      default: return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
    }
  }

  void Beep() override { QApplication::beep(); }

  std::optional<QString> ChooseFolder(QWidget* owner, const QString& title,
                                      const QString& start) override {
    QString folder = QFileDialog::getExistingDirectory(owner, title, start);
    if (folder.isEmpty()) return std::nullopt;
    return folder;
  }
};

RealPrompts realPrompts;
UserPrompts* installed = nullptr;

}  // namespace

UserPrompts& Prompts() { return installed != nullptr ? *installed : realPrompts; }

UserPrompts* InstallPrompts(UserPrompts* prompts) {
  UserPrompts* previous = installed;
  installed = prompts;
  return previous;
}

void ShowNotice(QWidget* owner, const QString& text) {
  Prompts().ShowMessage(owner, text, QStringLiteral("Quarvel"), MessageIcon::Information,
                        MessageButtons::Ok);
}

void ShowFailure(QWidget* owner, const QString& text) {
  Prompts().ShowMessage(owner, text, QStringLiteral("Quarvel"), MessageIcon::Error,
                        MessageButtons::Ok);
}

void ShowPanicReport(const char* caption, const char* text) {
  QString captionText = QString::fromLocal8Bit(caption != nullptr ? caption : "");
  QString bodyText = QString::fromLocal8Bit(text != nullptr ? text : "");
  auto show = [&] {
    Prompts().ShowMessage(nullptr, bodyText, captionText, MessageIcon::Error, MessageButtons::Ok);
  };
  QCoreApplication* app = QCoreApplication::instance();
  if (qobject_cast<QApplication*>(app) == nullptr) {
    // No window system: the report still reaches the user.
    std::fprintf(stderr, "%s\n%s\n", caption != nullptr ? caption : "", text != nullptr ? text : "");
    return;
  }
  if (QThread::currentThread() == app->thread()) {
    show();
  } else {
    QMetaObject::invokeMethod(app, show, Qt::BlockingQueuedConnection);
  }
}
