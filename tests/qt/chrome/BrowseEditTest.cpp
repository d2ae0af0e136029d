#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <set>
#include <utility>

#include "qt/BrowseEdit.h"

using namespace quarvel;

namespace {

using State = CBrowseEdit::ButtonState;
using Pixels = std::set<std::pair<int, int>>;

// A palette whose button colours all differ, so every pixel tells what drew it.
QPalette DistinctPalette() {
  QPalette p;
  p.setColor(QPalette::Button, QColor(200, 200, 200));
  p.setColor(QPalette::ButtonText, QColor(10, 20, 30));
  p.setColor(QPalette::Light, QColor(250, 250, 240));
  p.setColor(QPalette::Midlight, QColor(230, 230, 220));
  p.setColor(QPalette::Dark, QColor(100, 90, 80));
  p.setColor(QPalette::Mid, QColor(150, 140, 130));
  p.setColor(QPalette::Shadow, QColor(40, 40, 40));
  p.setColor(QPalette::Base, QColor(255, 255, 250));
  return p;
}

Pixels PixelsOf(const QImage& image, const QColor& color, int border = 0) {
  Pixels out;
  for (int y = border; y < image.height() - border; ++y)
    for (int x = border; x < image.width() - border; ++x)
      if (image.pixelColor(x, y) == color) out.insert({x, y});
  return out;
}

// The pixels of three d x d dots (filled circles from d = 2) with the given left edges.
Pixels Dots(std::initializer_list<int> lefts, int top, int d) {
  Pixels out;
  for (const int left : lefts)
    for (int py = 0; py < std::max(d, 1); ++py)
      for (int px = 0; px < std::max(d, 1); ++px) {
        const int dx = 2 * px + 1 - d, dy = 2 * py + 1 - d;
        if (d < 2 || dx * dx + dy * dy <= d * d) out.insert({left + px, top + py});
      }
  return out;
}

TEST(BrowseButton, DrawsTheDotsWhereTheGeometrySays) {
  struct Case {
    int w, h;
    State state;
    Pixels dots;
  };
  const Case kCases[] = {
      {18, 23, State::Normal, Dots({5, 9, 13}, 11, 1)},
      {18, 23, State::Pushed, Dots({6, 10, 14}, 12, 1)},
      {20, 25, State::Normal, Dots({4, 9, 14}, 11, 2)},
      {20, 25, State::Pushed, Dots({5, 10, 15}, 12, 2)},
      {40, 50, State::Normal, Dots({9, 19, 29}, 23, 4)},  // w a multiple of 4: m = 19
      {30, 30, State::Normal, Dots({8, 15, 22}, 14, 3)},
  };
  const QPalette palette = DistinctPalette();
  for (const auto& c : kCases) {
    const QImage image = RenderBrowseButton(QSize(c.w, c.h), c.state, palette);
    ASSERT_EQ(image.size(), QSize(c.w, c.h));
    EXPECT_EQ(PixelsOf(image, palette.color(QPalette::ButtonText)), c.dots)
        << c.w << "x" << c.h << " state " << int(c.state);
    if (c.state == State::Pushed) {
      // A one-pixel shadow frame round the base colour.
      EXPECT_EQ(image.pixelColor(0, 0), palette.color(QPalette::Dark));
      EXPECT_EQ(image.pixelColor(c.w - 1, c.h - 1), palette.color(QPalette::Dark));
      EXPECT_EQ(image.pixelColor(1, 1), palette.color(QPalette::Base));
    } else {
      // A raised edge: light at the top left, dark at the bottom right, face inside.
      EXPECT_NE(image.pixelColor(0, 0), image.pixelColor(c.w - 1, c.h - 1));
      EXPECT_EQ(image.pixelColor(c.w / 2, 3), palette.color(QPalette::Button));
    }
  }
}

TEST(BrowseButton, DisabledDotsAreEngravedAndTinyButtonsAreNotDrawn) {
  const QPalette palette = DistinctPalette();
  const QImage image = RenderBrowseButton(QSize(18, 23), State::Disabled, palette);
  EXPECT_EQ(PixelsOf(image, palette.color(QPalette::Dark), 2), Dots({5, 9, 13}, 11, 1));
  EXPECT_EQ(PixelsOf(image, palette.color(QPalette::Light), 2), Dots({6, 10, 14}, 12, 1));
  EXPECT_TRUE(PixelsOf(image, palette.color(QPalette::ButtonText)).empty());

  for (const QSize tiny : {QSize(2, 3), QSize(3, 2), QSize(0, 0)})
    EXPECT_TRUE(RenderBrowseButton(tiny, State::Normal, palette).isNull()) << tiny.width() << "x" << tiny.height();
  EXPECT_FALSE(RenderBrowseButton(QSize(3, 3), State::Normal, palette).isNull());
}

// An edit whose area inside the frame is `clientHeight` pixels high.
class BrowseEditTest : public testing::Test {
protected:
  void Show(int clientHeight) {
    frame_ = edit_.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &edit_);
    edit_.setFixedSize(300, clientHeight + 2 * frame_);
    edit_.show();
  }
  QPoint OnButton() const { return edit_.ButtonRect().center(); }
  QPoint OnText() const { return QPoint(frame_ + 5, edit_.height() / 2); }

  CBrowseEdit edit_;
  int frame_ = 0;
};

TEST_F(BrowseEditTest, TakesTheRightEndOfTheTextArea) {
  struct Case { int clientHeight, width; };
  constexpr Case kCases[] = {{23, 18}, {25, 20}, {10, 8}, {3, 2}};
  for (const auto& c : kCases) {
    Show(c.clientHeight);
    const QRect button = edit_.ButtonRect();
    EXPECT_EQ(button, QRect(300 - frame_ - c.width, frame_, c.width, c.clientHeight))
        << "client height " << c.clientHeight;
    EXPECT_EQ(edit_.textMargins().right(), c.width) << "client height " << c.clientHeight;
  }
}

TEST_F(BrowseEditTest, PaintsTheButtonInItsCurrentState) {
  Show(23);
  edit_.setText(QString(200, u'W'));  // long text must stop short of the button
  edit_.setCursorPosition(200);
  const auto buttonOnScreen = [&] { return edit_.grab().toImage().copy(edit_.ButtonRect()); };
  const auto expected = [&](State s) {
    return RenderBrowseButton(edit_.ButtonRect().size(), s, edit_.palette()).convertToFormat(QImage::Format_RGB32);
  };
  EXPECT_EQ(buttonOnScreen().convertToFormat(QImage::Format_RGB32), expected(State::Normal));
  QTest::mousePress(&edit_, Qt::LeftButton, {}, OnButton());
  EXPECT_EQ(edit_.State(), State::Pushed);
  EXPECT_EQ(buttonOnScreen().convertToFormat(QImage::Format_RGB32), expected(State::Pushed));
  QTest::mouseRelease(&edit_, Qt::LeftButton, {}, OnText());
  edit_.setEnabled(false);
  EXPECT_EQ(edit_.State(), State::Disabled);
  EXPECT_EQ(buttonOnScreen().convertToFormat(QImage::Format_RGB32), expected(State::Disabled));
}

TEST_F(BrowseEditTest, AsksForAFolderOnlyForAPressAndReleaseOnTheButton) {
  struct Case {
    const char* what;
    bool pressOnButton, releaseOnButton;
    int requests;
  };
  constexpr Case kCases[] = {
      {"press and release on the button", true, true, 1},
      {"press on the button, release on the text", true, false, 0},
      {"press on the text, release on the button", false, true, 0},
  };
  for (const int clientHeight : {23, 3}) {  // a button too small to draw still works
    Show(clientHeight);
    for (const auto& c : kCases) {
      QSignalSpy requests(&edit_, &CBrowseEdit::browseRequested);
      edit_.setText(QStringLiteral("C:\\Games"));
      edit_.setCursorPosition(2);
      const QPoint press = c.pressOnButton ? OnButton() : OnText();
      const QPoint release = c.releaseOnButton ? OnButton() : OnText();
      QTest::mousePress(&edit_, Qt::LeftButton, {}, press);
      EXPECT_EQ(edit_.IsPressed(), c.pressOnButton) << c.what;
      if (c.pressOnButton) {
        EXPECT_EQ(edit_.cursorPosition(), 2) << c.what << ": the text is left alone";
      }
      QTest::mouseMove(&edit_, c.releaseOnButton ? OnText() : OnButton());  // moving changes nothing
      QTest::mouseRelease(&edit_, Qt::LeftButton, {}, release);
      EXPECT_EQ(requests.count(), c.requests) << c.what << ", client height " << clientHeight;
      EXPECT_FALSE(edit_.IsPressed()) << c.what;
      EXPECT_EQ(edit_.State(), State::Normal) << c.what;
      EXPECT_EQ(edit_.text(), QStringLiteral("C:\\Games")) << c.what;
    }
  }
}

TEST_F(BrowseEditTest, TheChosenFolderReplacesTheText) {
  Show(23);
  edit_.setText(QStringLiteral("old"));
  QSignalSpy changes(&edit_, &QLineEdit::textChanged);
  QObject::connect(&edit_, &CBrowseEdit::browseRequested, &edit_,
                   [this] { edit_.SetChosenFolder(QStringLiteral("/games/") + QString(252, u'x')); });
  QTest::mouseClick(&edit_, Qt::LeftButton, {}, OnButton());
  EXPECT_EQ(edit_.text().size(), 259) << "a long path arrives whole";
  EXPECT_EQ(changes.count(), 1);
  edit_.SetChosenFolder(QString());  // cancelled, or a folder without a path
  EXPECT_EQ(edit_.text().size(), 259);
}

}  // namespace
