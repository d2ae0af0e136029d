#include "qt/ArtworkTool.h"

#include <cstdio>
#include <cstring>

#include <QGuiApplication>

#include "qt/ArtworkFiles.h"

namespace quarvel {

int RunArtworkTool(int argc, char* argv[]) {
  const bool windows = argc == 3 && std::strcmp(argv[1], "windows") == 0;
  const bool icons = argc == 4 && std::strcmp(argv[1], "icons") == 0;
  if (!windows && !icons) {
    std::fprintf(stderr, "usage: quarvel-artwork windows FOLDER\n       quarvel-artwork icons FOLDER NAME\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const QString folder = QString::fromLocal8Bit(argv[2]);
  const std::vector<ArtworkFile> files =
      windows ? WindowsArtworkFiles() : IconThemeFiles(QString::fromLocal8Bit(argv[3]));
  return WriteArtworkFiles(folder, files) ? 0 : 1;
}

}  // namespace quarvel
