#include "qt/ArtworkTool.h"

#include <cstdio>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include "qt/ArtworkFiles.h"

namespace quarvel {

namespace {

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    std::fprintf(stderr, "quarvel-artwork: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

}  // namespace

int RunArtworkTool(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quarvel-artwork FOLDER\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.mkpath(".")) {
    std::fprintf(stderr, "quarvel-artwork: cannot make %s\n", argv[1]);
    return 1;
  }
  const bool written = WriteFile(folder.filePath("Quarvel.ico"), ProgramIconFile()) &&
                       WriteFile(folder.filePath("Flags.bmp"), FlagStripBitmapFile());
  return written ? 0 : 1;
}

}  // namespace quarvel
