// Runs the chrome tests in one QApplication on the offscreen platform, with the settings
// file in a temporary folder and links caught before they reach the desktop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QObject>
#include <QTemporaryDir>

#include "ChromeTestSupport.h"

using namespace quarvel;

namespace {

class UrlSink : public QObject {
  Q_OBJECT

public slots:
  void Open(const QUrl& url) { OpenedUrls().append(url); }
};

}  // namespace

QList<QUrl>& OpenedUrls() {
  static QList<QUrl> urls;
  return urls;
}

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir settingsFolder;
  qputenv("QUARVEL_SETTINGS_FILE", settingsFolder.filePath("Quarvel.xml").toLocal8Bit());

  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication app(argc, argv);
  UrlSink sink;
  for (const char* scheme : {"mailto", "http", "https"})
    QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &sink, "Open");

  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  for (const char* scheme : {"mailto", "http", "https"})
    QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  return result;
}

#include "ChromeTestMain.moc"
