#include "qt/IconFiles.h"

#include <cstdio>

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include "qt/Artwork.h"

namespace quarvel {

bool WriteIconFiles(const QString& folder, const QString& name) {
  for (int size : kProgramIconSizes) {
    const QString apps = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
    const QString file = QStringLiteral("%1/%2.png").arg(apps, name);
    if (!QDir().mkpath(apps) || !DrawProgramIcon(size).save(file, "PNG")) {
      std::fprintf(stderr, "quarvel-icons: cannot write %s\n", qPrintable(file));
      return false;
    }
  }
  return true;
}

int RunIconTool(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: quarvel-icons FOLDER NAME\n");
    return 2;
  }
  return WriteIconFiles(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}

}  // namespace quarvel
