// The Windows program's picture files hold the pictures the Qt program draws.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include "qt/Artwork.h"
#include "qt/ArtworkFiles.h"
#include "kit/ObjectFileBuilder.h"
#include "kit/TestSystem.h"

using namespace quarvel;

namespace {

uint32_t Read32(const QByteArray& bytes, int at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | uint8_t(bytes[at + i]);
  return value;
}

TEST(ArtworkFiles, FlagBitmapIsTheStripInEightBitsWithMagentaWhereItIsClear) {
  const QByteArray file = FlagStripBitmapFile();
  ASSERT_GT(file.size(), 54);
  EXPECT_EQ(file.left(2), "BM");
  EXPECT_EQ(Read32(file, 2), uint32_t(file.size()));
  EXPECT_EQ(Read32(file, 14 + 4), 96u);  // width
  EXPECT_EQ(Read32(file, 14 + 8), 24u);  // height, bottom-up
  EXPECT_EQ(uint8_t(file[14 + 14]), 8) << "8 bits per pixel";

  QImage bitmap;
  ASSERT_TRUE(bitmap.loadFromData(file, "BMP"));
  ASSERT_EQ(bitmap.size(), QSize(96, 24));
  EXPECT_LE(bitmap.colorCount(), 256);
  const QImage strip = DrawFlagStrip().convertToFormat(QImage::Format_ARGB32);
  const QRgb magenta = qRgb(255, 0, 255);
  int painted = 0;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 96; ++x) {
      const QRgb drawn = strip.pixel(x, y), stored = bitmap.pixel(x, y) | 0xFF000000u;
      const bool clear = (drawn | 0xFF000000u) == magenta;
      if (clear) {
        EXPECT_EQ(stored, magenta) << x << "," << y;
        continue;
      }
      ++painted;
      EXPECT_NE(stored, magenta) << x << "," << y << ": a painted pixel stays visible";
      if (qAlpha(drawn) == 255) {
        // Fully painted pixels keep their colour, near enough for 256 colours.
        EXPECT_LE(std::abs(qRed(stored) - qRed(drawn)), 24) << x << "," << y;
        EXPECT_LE(std::abs(qGreen(stored) - qGreen(drawn)), 24) << x << "," << y;
        EXPECT_LE(std::abs(qBlue(stored) - qBlue(drawn)), 24) << x << "," << y;
      }
    }
  }
  EXPECT_GT(painted, 4 * 100) << "four flags";
}

TEST(ArtworkFiles, IconFileHoldsTheProgramIconAtEverySize) {
  const QByteArray file = ProgramIconFile();
  ASSERT_GT(file.size(), 6);
  EXPECT_EQ(uint8_t(file[2]), 1) << "an icon";
  ASSERT_EQ(uint8_t(file[4]), std::size(kIconFileSizes));

  QBuffer buffer;
  buffer.setData(file);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "ico");
  ASSERT_EQ(reader.imageCount(), int(std::size(kIconFileSizes)));
  for (int i = 0; i < reader.imageCount(); ++i) {
    ASSERT_TRUE(reader.jumpToImage(i));
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
    const int size = kIconFileSizes[i];
    ASSERT_EQ(image.size(), QSize(size, size)) << i;
    EXPECT_EQ(image, DrawProgramIcon(size).convertToFormat(QImage::Format_ARGB32)) << size;
  }
}

TEST(ArtworkFiles, IconThemeFilesAreTheProgramIconAsPngAtEveryThemeSize) {
  const std::vector<ArtworkFile> files = IconThemeFiles(QStringLiteral("quarvel"));
  ASSERT_EQ(files.size(), std::size(kProgramIconSizes));
  for (size_t i = 0; i < files.size(); ++i) {
    const int size = kProgramIconSizes[i];
    EXPECT_EQ(files[i].path, QStringLiteral("%1x%1/apps/quarvel.png").arg(size));
    QImage image;
    ASSERT_TRUE(image.loadFromData(files[i].bytes, "PNG")) << size;
    EXPECT_EQ(image.convertToFormat(QImage::Format_ARGB32), DrawProgramIcon(size).convertToFormat(QImage::Format_ARGB32))
        << size;
  }
  const std::vector<ArtworkFile> windows = WindowsArtworkFiles();
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_EQ(windows[0].path, QStringLiteral("Quarvel.ico"));
  EXPECT_EQ(windows[0].bytes, ProgramIconFile());
  EXPECT_EQ(windows[1].path, QStringLiteral("Flags.bmp"));
  EXPECT_EQ(windows[1].bytes, FlagStripBitmapFile());
}

TEST(ArtworkFiles, WritingMakesTheFoldersAndSaysWhichFileCannotBeWritten) {
  TempFolder folder;
  const std::vector<ArtworkFile> files = {{QStringLiteral("a/b/one.png"), QByteArray("first")},
                                          {QStringLiteral("two.bmp"), QByteArray("second")}};
  const QString root = QString::fromStdString(folder.Path().string());
  ASSERT_TRUE(WriteArtworkFiles(root, files));
  EXPECT_EQ(ReadFileBytes(folder.Path() / "a" / "b" / "one.png"), std::vector<uint8_t>({'f', 'i', 'r', 's', 't'}));
  EXPECT_EQ(ReadFileBytes(folder.Path() / "two.bmp").size(), 6u);
  // A file where a folder is needed.
  WriteFileBytes(folder.Path() / "c", std::vector<uint8_t>{1});
  testing::internal::CaptureStderr();
  EXPECT_FALSE(WriteArtworkFiles(root, {{QStringLiteral("c/three.png"), QByteArray("x")}}));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write"), std::string::npos);
}

}  // namespace
