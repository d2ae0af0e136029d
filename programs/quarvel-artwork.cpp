// Writes the Windows program's picture files from the pictures the Qt program draws:
//   quarvel-artwork FOLDER
// FOLDER/Quarvel.ico (the program icon) and FOLDER/Flags.bmp (the list's flag strip).
// The Windows cross build runs it (a program of the build machine) before it compiles
// its resources. Needs no display.
#include <cstdio>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include "qt/ArtworkFiles.h"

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

int main(int argc, char* argv[]) {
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
  const bool written = WriteFile(folder.filePath("Quarvel.ico"), quarvel::ProgramIconFile()) &&
                       WriteFile(folder.filePath("Flags.bmp"), quarvel::FlagStripBitmapFile());
  return written ? 0 : 1;
}
