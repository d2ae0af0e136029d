#include "qt/QtPrompts.h"

#include <cstdio>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QMetaObject>
#include <QThread>

namespace quarvel {

namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

MessageAnswer QtPrompts::ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon,
                                     MessageButtons buttons) {
  QMessageBox box(owner_.data());
  box.setText(Text(text));
  // An empty caption leaves the system's default title in place.
  if (!caption.empty()) box.setWindowTitle(Text(caption));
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

void QtPrompts::Beep() { QApplication::beep(); }

std::optional<std::string> QtPrompts::ChooseFolder(std::string_view title, std::string_view start) {
  const QString folder = QFileDialog::getExistingDirectory(owner_.data(), Text(title), Text(start));
  if (folder.isEmpty()) return std::nullopt;
  return folder.toStdString();
}

std::optional<std::string> QtPrompts::ChooseFile(std::string_view title, const FileFilter& filter,
                                                 std::string_view start) {
  // The patterns in both letter cases, for pickers that match them as written.
  QStringList patterns;
  for (const std::string& pattern : filter.patterns) {
    patterns << Text(pattern);
    if (Text(pattern).toUpper() != Text(pattern)) patterns << Text(pattern).toUpper();
  }
  const QString filterText = Text(filter.name) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                             QStringLiteral(")");
  const QString file = QFileDialog::getOpenFileName(owner_.data(), Text(title), Text(start), filterText);
  if (file.isEmpty()) return std::nullopt;
  return file.toStdString();
}

void ShowPanicReportThrough(UserPrompts& prompts, const char* caption, const char* text) {
  const std::string captionText = caption != nullptr ? caption : "";
  const std::string bodyText = text != nullptr ? text : "";
  auto show = [&] { prompts.ShowMessage(bodyText, captionText, MessageIcon::Error, MessageButtons::Ok); };
  QCoreApplication* app = QCoreApplication::instance();
  if (qobject_cast<QApplication*>(app) == nullptr) {
    // No window system: the report still reaches the user.
    std::fprintf(stderr, "%s\n%s\n", captionText.c_str(), bodyText.c_str());
    return;
  }
  if (QThread::currentThread() == app->thread()) {
    show();
  } else {
    QMetaObject::invokeMethod(app, show, Qt::BlockingQueuedConnection);
  }
}

void ShowPanicReport(const char* caption, const char* text) {
  static QtPrompts prompts;
  ShowPanicReportThrough(prompts, caption, text);
}

}  // namespace quarvel
