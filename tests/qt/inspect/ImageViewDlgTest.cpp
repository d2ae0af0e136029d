// The image viewer on the offscreen platform: opening, stepping with the scroll bar,
// copying, failures, painting, and every image of the sample folder and of real objects.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "app/AppSettings.h"
#include "qt/RestoreWindowRect.h"
#include "qt/ImageViewDlg.h"
#include "inspect/Sprite.h"
#include "InspectTestSupport.h"
#include "kit/Corpus.h"
#include "kit/SampleFolder.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

QScrollBar* ScrollBarOf(CImageViewDlg& dialog) { return dialog.findChild<QScrollBar*>("imageScrollBar"); }
QString SizeLineOf(CImageViewDlg& dialog) { return dialog.findChild<QLabel*>("sizeLine")->text(); }
QPushButton* CopyButtonOf(CImageViewDlg& dialog) { return dialog.findChild<QPushButton*>("copyButton"); }

const std::vector<KitImage> kThree = {BitmapImage(1, 1, {255}), RunLengthImage(1, 5, {10, 20, 0, 40, 50}),
                                      BitmapImage(3, 2, {0, 2, 3, 4, 5, 6})};

// Settings touched by the viewer, restored after each test.
class ViewerTest : public ::testing::Test {
protected:
  void SetUp() override { saved_ = AppSettings; }
  void TearDown() override { AppSettings = saved_; }

  ObjectFolder folder_;
  RecordedPrompts prompts_;

private:
  AppSettingsRecord saved_;
};

}  // namespace

TEST_F(ViewerTest, RefusesObjectsWithoutImages) {
  ObjectEntry entry = folder_.Write("NOIMG", {});
  ASSERT_EQ(entry.imageCount, 0);
  ViewObjectImages(entry, prompts_, nullptr);
  ASSERT_EQ(prompts_.messages.size(), 1u);
  EXPECT_EQ(prompts_.messages[0].text, "This object does not have any images associated with it.");
  EXPECT_EQ(prompts_.messages[0].caption, "Quarvel");
  EXPECT_EQ(prompts_.messages[0].icon, MessageIcon::Information);
}

TEST_F(ViewerTest, RunsModallyAndClosesWithoutOpeningWhenTheFileIsGone) {
  ObjectEntry entry = folder_.Write("GONE", kThree);
  QString captionWhileOpen;
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    captionWhileOpen = modal->windowTitle();
    static_cast<QDialog*>(modal)->reject();
  });
  ViewObjectImages(entry, prompts_, nullptr);
  EXPECT_EQ(captionWhileOpen, "Image #1 of 3");
  EXPECT_TRUE(prompts_.messages.empty());
  EXPECT_FALSE(AppSettings.ObjViewPos.IsEmpty()) << "closing stores the window rectangle";

  fs::remove(entry.path);
  AppSettings.ObjViewPos = SettingsRect{};
  ViewObjectImages(entry, prompts_, nullptr);  // must not reach the modal loop
  ASSERT_EQ(prompts_.messages.size(), 1u);
  EXPECT_EQ(prompts_.messages[0].text, "Could not read in existing .DAT file.");
  EXPECT_EQ(prompts_.messages[0].caption, "Quarvel");
  EXPECT_EQ(prompts_.messages[0].icon, MessageIcon::Error);
  EXPECT_TRUE(AppSettings.ObjViewPos.IsEmpty()) << "a viewer that never opened stores nothing";
}

TEST_F(ViewerTest, StepsThroughTheImagesWithTheScrollBar) {
  ObjectEntry entry = folder_.Write("THREE", kThree);
  CImageViewDlg dialog(entry, prompts_);
  ASSERT_TRUE(dialog.IsOpened());
  QScrollBar* bar = ScrollBarOf(dialog);
  EXPECT_EQ(dialog.windowTitle(), "Image #1 of 3");
  EXPECT_EQ(SizeLineOf(dialog), "1 x 1 pixel");
  EXPECT_EQ(bar->minimum(), 0);
  EXPECT_EQ(bar->maximum(), 2);
  EXPECT_EQ(bar->value(), 0);

  struct ScrollStep { QAbstractSlider::SliderAction action; const char* caption; int position; };
  const ScrollStep steps[] = {
      {QAbstractSlider::SliderToMaximum, "Image #3 of 3", 2},
      {QAbstractSlider::SliderSingleStepAdd, "Image #3 of 3", 2},  // already the last
      {QAbstractSlider::SliderSingleStepSub, "Image #2 of 3", 1},
      {QAbstractSlider::SliderPageStepSub, "Image #1 of 3", 0},
      {QAbstractSlider::SliderPageStepAdd, "Image #3 of 3", 2},
      {QAbstractSlider::SliderToMinimum, "Image #1 of 3", 0},
  };
  for (const ScrollStep& s : steps) {
    bar->triggerAction(s.action);
    EXPECT_EQ(dialog.windowTitle(), s.caption) << "action " << int(s.action);
    EXPECT_EQ(bar->value(), s.position) << "action " << int(s.action);
    EXPECT_EQ(bar->sliderPosition(), s.position) << "action " << int(s.action);
  }
  EXPECT_EQ(SizeLineOf(dialog), "1 x 1 pixel");

  // Dragging the thumb changes nothing until it is released.
  bar->setSliderDown(true);
  bar->setSliderPosition(1);
  EXPECT_EQ(dialog.windowTitle(), "Image #1 of 3");
  bar->setSliderDown(false);
  EXPECT_EQ(dialog.windowTitle(), "Image #2 of 3");
  EXPECT_EQ(SizeLineOf(dialog), "1 x 5 pixels");
  EXPECT_EQ(bar->value(), 1);
}

TEST_F(ViewerTest, CopiesTheImageShownOnceAsAnImage) {
  ObjectEntry entry = folder_.Write("COPY", kThree);
  CImageViewDlg dialog(entry, prompts_);
  ASSERT_TRUE(dialog.IsOpened());
  QClipboard* clipboard = QGuiApplication::clipboard();
  ScrollBarOf(dialog)->triggerAction(QAbstractSlider::SliderToMaximum);

  clipboard->setText("before");
  CopyButtonOf(dialog)->click();
  const QImage copied = clipboard->image();
  ASSERT_FALSE(copied.isNull());
  EXPECT_EQ(copied.size(), QSize(3, 2));
  EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), dialog.shownImage());
  EXPECT_EQ(copied.pixel(0, 0) & 0xFFFFFF, 0xFF00FFu) << "index 0 shows the magenta background";
  EXPECT_EQ(copied.pixel(1, 0) & 0xFFFFFF, ViewerPalette[2]);

  clipboard->setText("someone else's");
  CopyButtonOf(dialog)->click();
  EXPECT_EQ(clipboard->text(), "someone else's") << "a second press for the same image copies nothing";

  ScrollBarOf(dialog)->triggerAction(QAbstractSlider::SliderToMinimum);
  CopyButtonOf(dialog)->click();
  EXPECT_EQ(clipboard->image().size(), QSize(1, 1));
}

TEST_F(ViewerTest, KeepsTheResourceCaptionWhenTheFirstImageFailsToRender) {
  std::vector<KitImage> images = kThree;
  images[0].flags = 0;
  ObjectEntry entry = folder_.Write("BADFIRST", images);
  CImageViewDlg dialog(entry, prompts_);
  ASSERT_TRUE(dialog.IsOpened());
  EXPECT_EQ(dialog.windowTitle(), "Object Image");
  EXPECT_EQ(SizeLineOf(dialog), "IDC_IMAGE_INFO");
  ASSERT_EQ(prompts_.messages.size(), 1u);
  EXPECT_EQ(prompts_.messages[0].text, "Unrecognized image data format.");
  EXPECT_EQ(prompts_.messages[0].icon, MessageIcon::Error);

  QGuiApplication::clipboard()->setText("kept");
  CopyButtonOf(dialog)->click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");

  // Line right from nothing shown asks for image 1 again, which fails again.
  ScrollBarOf(dialog)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(dialog.windowTitle(), "Object Image");
  EXPECT_EQ(ScrollBarOf(dialog)->value(), 0);
  EXPECT_EQ(prompts_.messages.size(), 2u);
  ScrollBarOf(dialog)->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(dialog.windowTitle(), "Image #3 of 3");
  EXPECT_EQ(ScrollBarOf(dialog)->value(), 2);
}

namespace {

// The dialog painted at `size`, with the image area's place and the drawn image's size.
struct Painted {
  QImage pixels;
  QRect area;
  QColor face;
};

Painted PaintAt(CImageViewDlg& dialog, QSize size) {
  dialog.resize(size);
  dialog.show();
  QApplication::processEvents();
  Painted p;
  p.pixels = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
  p.area = dialog.imageAreaRect();
  p.face = dialog.palette().color(QPalette::Button);
  return p;
}

}  // namespace

TEST_F(ViewerTest, PaintsEnlargedPixelsInTheTopLeftCornerWithAGrid) {
  // 2 x 1: at any area of at least 32 x 16 the scale is 16.
  ObjectEntry entry = folder_.Write("TWOPX", {BitmapImage(2, 1, {100, 200})});
  for (const bool grid : {true, false}) {
    AppSettings.grid = grid;
    CImageViewDlg dialog(entry, prompts_);
    ASSERT_TRUE(dialog.IsOpened());
    const Painted p = PaintAt(dialog, QSize(300, 300));
    ASSERT_GE(p.area.width(), 32);
    ASSERT_GE(p.area.height(), 16);
    const int left = p.area.left(), top = p.area.top();
    auto at = [&](int x, int y) { return p.pixels.pixel(left + x, top + y) & 0xFFFFFF; };
    const uint32_t face = p.face.rgb() & 0xFFFFFF;
    EXPECT_EQ(at(8, 8), ViewerPalette[100]) << "grid " << grid;
    EXPECT_EQ(at(24, 8), ViewerPalette[200]) << "grid " << grid;
    EXPECT_EQ(at(31, 15), ViewerPalette[200]) << "the last enlarged pixel ends at 32 x 16; grid " << grid;
    EXPECT_EQ(at(32, 8), face) << "nothing right of the image; grid " << grid;
    EXPECT_EQ(at(8, 16), face) << "nothing below the image; grid " << grid;
    // The grid: one line on the top edge, one on the left edge and one at x = 16.
    EXPECT_EQ(at(8, 0), grid ? face : ViewerPalette[100]);
    EXPECT_EQ(at(0, 8), grid ? face : ViewerPalette[100]);
    EXPECT_EQ(at(16, 8), grid ? face : ViewerPalette[200]);
    EXPECT_EQ(at(17, 8), ViewerPalette[200]);
    EXPECT_EQ(at(15, 15), ViewerPalette[100]) << "no line after the last row; grid " << grid;
  }
}

TEST_F(ViewerTest, ShrinksAnImageTooBigForTheArea) {
  std::vector<uint8_t> pixels(300 * 150, 150);
  ObjectEntry entry = folder_.Write("BIGPX", {BitmapImage(300, 150, pixels)});
  CImageViewDlg dialog(entry, prompts_);
  ASSERT_TRUE(dialog.IsOpened());
  const Painted p = PaintAt(dialog, QSize(200, 300));
  const auto placed = PlaceImage(p.area.width(), p.area.height(), 300, 150);
  ASSERT_TRUE(placed);
  ASSERT_LT(placed->scale, 1.0);
  const uint32_t face = p.face.rgb() & 0xFFFFFF;
  EXPECT_EQ(p.pixels.pixel(p.area.left() + placed->width - 1, p.area.top() + placed->height - 1) & 0xFFFFFF,
            ViewerPalette[150]);
  EXPECT_EQ(p.pixels.pixel(p.area.left() + placed->width / 2, p.area.top() + placed->height) & 0xFFFFFF, face);
}

namespace {

// Opens the viewer on every object with images and shows each image, painting now and then.
int ViewEveryImage(const std::vector<ObjectEntry>& entries, UserPrompts& prompts) {
  int shown = 0;
  for (const ObjectEntry& entry : entries) {
    if (entry.imageCount < 1) continue;
    CImageViewDlg dialog(entry, prompts);
    if (!dialog.IsOpened()) continue;
    dialog.resize(160, 240);
    for (int32_t index = 0; index < entry.imageCount; ++index) {
      dialog.ShowImage(index);
      if (dialog.viewer().currentIndex() == index) ++shown;
      if (index < 4 || index + 1 == entry.imageCount) (void)dialog.grab();
    }
  }
  return shown;
}

}  // namespace

TEST_F(ViewerTest, ShowsEveryImageOfTheSampleFolder) {
  WriteSampleFolder(folder_.path());
  EXPECT_GT(ViewEveryImage(ListedEntries(folder_.path()), prompts_), 0);
}

TEST_F(ViewerTest, ShowsEveryImageOfRealObjects) {
  const fs::path corpus = CorpusCopy(QUARVEL_SHARED_DIR);
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no real objects at " << corpus;
  const std::vector<ObjectEntry> entries = ListedEntries(corpus);
  int images = 0;
  for (const ObjectEntry& e : entries) images += e.imageCount;
  EXPECT_GT(images, 0);
  EXPECT_GT(ViewEveryImage(entries, prompts_), 0);
}

TEST_F(ViewerTest, WritesAScreenshotEnlargedWithGrid) {
  const fs::path corpus = CorpusCopy(QUARVEL_SHARED_DIR);
  ObjectEntry entry{};
  bool found = false;
  // A real image where there is one; otherwise the kit's pattern.
  if (fs::is_directory(corpus))
    for (const ObjectEntry& e : ListedEntries(corpus))
      if (e.imageCount > 0) { entry = e; found = true; break; }
  if (!found) entry = folder_.Write("SHOT", {BitmapImage(12, 10, PatternPixels(12, 10, 4))});
  CImageViewDlg dialog(entry, prompts_);
  ASSERT_TRUE(dialog.IsOpened());
  // The smallest image among the first few, so that it is shown enlarged.
  int32_t smallest = 0;
  int64_t smallestArea = INT64_MAX;
  for (int32_t i = 0; i < std::min(entry.imageCount, 40); ++i) {
    dialog.ShowImage(i);
    const int64_t area = int64_t(dialog.viewer().bitmap().Width()) * dialog.viewer().bitmap().Height();
    if (dialog.viewer().currentIndex() == i && area >= 16 && area < smallestArea) { smallest = i; smallestArea = area; }
  }
  dialog.ShowImage(smallest);
  dialog.show();
  QApplication::processEvents();
  QDir().mkpath(QUARVEL_SCREENSHOT_DIR);
  ASSERT_TRUE(dialog.grab().save(QStringLiteral(QUARVEL_SCREENSHOT_DIR "/ImageViewDlgOpened.png")));
  // Large enough for a scale of 6, so that the grid shows.
  const QSize image(dialog.viewer().bitmap().Width(), dialog.viewer().bitmap().Height());
  dialog.resize(dialog.size() - dialog.imageAreaRect().size() + image * 6);
  QApplication::processEvents();
  const auto placed = PlaceImage(dialog.imageAreaRect().width(), dialog.imageAreaRect().height(), image.width(), image.height());
  ASSERT_TRUE(placed);
  EXPECT_GE(placed->scale, 5.0);
  QDir().mkpath(QUARVEL_SCREENSHOT_DIR);
  const QString file = QStringLiteral(QUARVEL_SCREENSHOT_DIR "/ImageViewDlg.png");
  ASSERT_TRUE(dialog.grab().save(file)) << file.toStdString();
}

// The command line's PNG files hold the same pixels as the viewer's bitmaps, magenta
// where the image is transparent.
TEST_F(ViewerTest, CommandLineImagesMatchTheViewersBitmaps) {
  const std::vector<KitImage> images = {BitmapImage(3, 2, {0, 1, 2, 3, 4, 5}),
                                        RunLengthImage(9, 5, PatternPixels(9, 5, 2))};
  ObjectEntry entry = folder_.Write("PNGS", images);
  const fs::path out = folder_.path() / "png";
  const ProgramRun cli = RunProgram(QUARVEL_CLI_PATH, {"images", entry.path, "--out", out.string()});
  ASSERT_FALSE(cli.timedOut);
  ASSERT_EQ(cli.exit, 0) << cli.err;

  CImageViewDlg dialog(entry, prompts_);
  ASSERT_TRUE(dialog.IsOpened());
  for (int32_t index = 0; index < 2; ++index) {
    dialog.ShowImage(index);
    const QImage png(QString::fromStdString((out / ("PNGS_0000" + std::to_string(index) + ".png")).string()));
    ASSERT_FALSE(png.isNull()) << "image " << index;
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), dialog.shownImage()) << "image " << index;
  }
  const QImage first(QString::fromStdString((out / "PNGS_00000.png").string()));
  EXPECT_EQ(first.pixel(0, 0) & 0xFFFFFF, 0xFF00FFu);
}
