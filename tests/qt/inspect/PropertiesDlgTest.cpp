// The Properties dialog on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "app/AppSettings.h"
#include "qt/PathLabel.h"
#include "inspect/Properties.h"
#include "qt/PropertiesDlg.h"
#include "InspectTestSupport.h"

#include "kit/Corpus.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

class PropertiesTest : public ::testing::Test {
protected:
  void SetUp() override { saved_ = AppSettings; }
  void TearDown() override { AppSettings = saved_; }

  ObjectFolder folder_;

private:
  AppSettingsRecord saved_;
};

QString ValueOf(CPropertiesDlg& dialog, const char* name) { return dialog.findChild<QLineEdit*>(name)->text(); }

}  // namespace

TEST_F(PropertiesTest, ShowsTheEntryAndTheFileTimesInTheBoldFixedFont) {
  ObjectEntry entry = folder_.Write("PROPS", {BitmapImage(2, 2, {1, 2, 3, 4})}, "Pretty fountain");
  CPropertiesDlg dialog(entry);
  EXPECT_EQ(dialog.windowTitle(), "Object Properties");
  const PropertiesTexts texts = MakePropertiesTexts(entry, ReadFileTimes(entry.path));
  EXPECT_EQ(ValueOf(dialog, "sizeValue").toStdString(), texts.fileSize);
  EXPECT_EQ(ValueOf(dialog, "checksumValue").toStdString(), texts.checksum);
  EXPECT_EQ(ValueOf(dialog, "imageCountValue"), "1");
  EXPECT_FALSE(ValueOf(dialog, "modifiedValue").isEmpty());
  EXPECT_NE(ValueOf(dialog, "modifiedValue"), "n/a");
  EXPECT_EQ(dialog.findChild<QPlainTextEdit*>("stringTableValue")->toPlainText(), "Pretty fountain");
  EXPECT_EQ(dialog.findChild<CPathLabel*>("pathText")->path().toStdString(), entry.path);
  EXPECT_TRUE(dialog.findChild<QLineEdit*>("imageCountValue")->alignment() & Qt::AlignRight);

  for (QWidget* value : std::initializer_list<QWidget*>{
           dialog.findChild<QLineEdit*>("sizeValue"), dialog.findChild<QLineEdit*>("checksumValue"),
           dialog.findChild<QPlainTextEdit*>("stringTableValue"), dialog.findChild<CPathLabel*>("pathText")}) {
    const QFontInfo info(value->font());
    EXPECT_TRUE(value->font().bold()) << value->objectName().toStdString();
    // What the user sees of a fixed pitch: narrow and wide letters and digits take the
    // same room (a font's own fixed-pitch flag can be wrong for a synthesised bold).
    const QFontMetrics metrics(value->font());
    const int advance = metrics.horizontalAdvance(QChar(u'i'));
    for (const QChar c : QStringLiteral("WMl1.0x "))
      EXPECT_EQ(metrics.horizontalAdvance(c), advance)
          << value->objectName().toStdString() << " in " << info.family().toStdString() << ": '"
          << QString(c).toStdString() << "'";
  }
  for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) EXPECT_TRUE(edit->isReadOnly());
  EXPECT_TRUE(dialog.findChild<QPlainTextEdit*>("stringTableValue")->isReadOnly());

  dialog.show();
  dialog.reject();
  EXPECT_FALSE(AppSettings.ObjInfoPos.IsEmpty()) << "closing stores the window rectangle";
}

TEST_F(PropertiesTest, LeavesTheTimesEmptyWhenTheFileIsGoneAndShowsTheRest) {
  ObjectEntry entry = folder_.Write("GONE", {}, "Line one");
  std::strncpy(entry.stringText, "Line one\r\nLine two", sizeof entry.stringText - 1);
  fs::remove(entry.path);
  CPropertiesDlg dialog(entry);
  EXPECT_EQ(ValueOf(dialog, "createdValue"), "");
  EXPECT_EQ(ValueOf(dialog, "modifiedValue"), "");
  EXPECT_EQ(ValueOf(dialog, "imageCountValue"), "0");
  EXPECT_FALSE(ValueOf(dialog, "sizeValue").isEmpty());
  EXPECT_EQ(dialog.findChild<QPlainTextEdit*>("stringTableValue")->toPlainText(), "Line one\nLine two");
}

TEST_F(PropertiesTest, OpensWideEnoughForItsValuesAndShortensThePathWhenMadeNarrower) {
  ObjectEntry entry = folder_.Write("PATHLEN", {});
  const std::string longPath = "/a/very/long/folder/name/that/goes/on/and/on/for/quite/a/while/ObjData/PATHLEN.DAT";
  std::strncpy(entry.path, longPath.c_str(), sizeof entry.path - 1);
  std::strncpy(entry.stringText, "A text long enough to wrap onto a good few lines in a box of this width, "
               "which the box shows whole all the same\r\nand a last line",
               sizeof entry.stringText - 1);
  CPropertiesDlg dialog(entry);
  dialog.show();
  QApplication::processEvents();
  // It opens large enough to show every value whole.
  CPathLabel* path = dialog.findChild<CPathLabel*>("pathText");
  EXPECT_EQ(path->text().toStdString(), longPath);
  for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
    EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()), edit->width())
        << edit->objectName().toStdString();
  }
  QPlainTextEdit* text = dialog.findChild<QPlainTextEdit*>("stringTableValue");
  EXPECT_FALSE(text->verticalScrollBar()->isVisible()) << "the whole text without scrolling";

  // Narrower: the path is shortened in the middle.
  dialog.resize(dialog.minimumWidth(), dialog.height());
  QApplication::processEvents();
  const QString narrow = path->text();
  EXPECT_TRUE(narrow.startsWith("/a/very")) << narrow.toStdString();
  EXPECT_TRUE(narrow.endsWith("/PATHLEN.DAT")) << narrow.toStdString();
  EXPECT_TRUE(narrow.contains("...")) << narrow.toStdString();
  EXPECT_LE(path->fontMetrics().horizontalAdvance(narrow), path->contentsRect().width());

  // Wider: more of the path; the value boxes stretch, the image count keeps its size.
  QLineEdit* size = dialog.findChild<QLineEdit*>("sizeValue");
  QLineEdit* count = dialog.findChild<QLineEdit*>("imageCountValue");
  const int sizeWidth = size->width(), countWidth = count->width(), countRight = dialog.width() - count->geometry().right();
  dialog.resize(dialog.width() + 100, dialog.height() + 100);
  QApplication::processEvents();
  EXPECT_GT(path->text().size(), narrow.size());
  EXPECT_EQ(size->width(), sizeWidth + 100);
  EXPECT_EQ(count->width(), countWidth);
  EXPECT_EQ(dialog.width() - count->geometry().right(), countRight) << "the image count moves with the right edge";

  // Never smaller than its layout allows.
  dialog.resize(50, 50);
  EXPECT_GE(dialog.width(), dialog.minimumWidth());
  EXPECT_GT(dialog.minimumWidth(), 200);
}

TEST_F(PropertiesTest, WritesAScreenshot) {
  ObjectEntry entry = folder_.Write("WC1", {BitmapImage(2, 2, {1, 2, 3, 4})}, "Toilets");
  std::strncpy(entry.stringText, "Toilets\r\nA clean place to go", sizeof entry.stringText - 1);
  const fs::path corpus = CorpusCopy(QUARVEL_SHARED_DIR);
  if (fs::is_directory(corpus))
    for (const ObjectEntry& e : ListedEntries(corpus))
      if (e.imageCount > 0 && e.stringText[0] != 0) { entry = e; break; }
  CPropertiesDlg dialog(entry);
  dialog.show();
  QApplication::processEvents();
  QDir().mkpath(QUARVEL_SCREENSHOT_DIR);
  const QString file = QStringLiteral(QUARVEL_SCREENSHOT_DIR "/PropertiesDlg.png");
  ASSERT_TRUE(dialog.grab().save(file)) << file.toStdString();
}
