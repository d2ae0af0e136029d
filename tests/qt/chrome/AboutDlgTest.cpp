#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <vector>

#include "ChromeTestSupport.h"
#include "qt/AboutDlg.h"
#include "qt/HyperLink.h"

using namespace quarvel;

namespace {

// Waits for `done` while events run, at most a few seconds; the answer is `done()`.
template <class Condition>
bool Eventually(Condition done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 5000) QTest::qWait(10);
  return done();
}

TEST(AboutBox, ShowsTheVersionWithTheBuildTime) {
  CAboutDlg box;
  EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^v1\.10 as of\n\d\d:\d\d:\d\d [A-Z][a-z]{2} [ \d]\d \d{4}$)"))
                  .match(box.VersionText())
                  .hasMatch())
      << box.VersionText().toStdString();
  EXPECT_EQ(box.windowTitle(), "Quarvel");
}

TEST(AboutBox, EveryPaintOfTheDisclaimerAdvancesItsRed) {
  for (int opening = 0; opening < 2; ++opening) {  // each box starts afresh
    CAboutDlg box;
    EXPECT_EQ(box.RedLevel(), 255);
    const QImage first = box.Disclaimer()->grab().toImage();
    EXPECT_EQ(box.RedLevel(), 245) << "opening " << opening;
    // The text is drawn in pure red of that level.
    bool found = false;
    for (int y = 0; y < first.height() && !found; ++y)
      for (int x = 0; x < first.width() && !found; ++x) found = first.pixelColor(x, y) == QColor(245, 0, 0);
    EXPECT_TRUE(found) << "opening " << opening;
    box.Disclaimer()->grab();
    EXPECT_EQ(box.RedLevel(), 235);
  }
}

TEST(AboutBox, TheTimerKeepsThePulseGoing) {
  CAboutDlg box;
  box.show();
  EXPECT_TRUE(Eventually([&] { return box.RedLevel() <= 205; }));
}

TEST(AboutBox, ALinkOpensOnAClickAnywhereInItOrOnEnterAndSpace) {
  CAboutDlg box;
  box.show();
  for (CHyperLink* link : {box.MailLink(), box.WebLink()}) {
    const QUrl target(link->Target());
    ASSERT_FALSE(link->Target().isEmpty());
    EXPECT_FALSE(link->IsVisited());
    const QColor unvisited = link->palette().color(QPalette::WindowText);

    OpenedUrls().clear();
    QTest::mousePress(link, Qt::LeftButton, {}, QPoint(1, link->height() / 2));
    QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(link->width() + 5, link->height() / 2));
    EXPECT_TRUE(OpenedUrls().isEmpty()) << "released outside: " << link->Target().toStdString();

    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(1, link->height() / 2));  // beside the text
    EXPECT_EQ(OpenedUrls(), QList<QUrl>{target});
    EXPECT_TRUE(link->IsVisited());
    EXPECT_NE(link->palette().color(QPalette::WindowText), unvisited);
    EXPECT_TRUE(link->font().underline());

    for (const auto key : {Qt::Key_Return, Qt::Key_Space}) QTest::keyClick(link, key);
    EXPECT_EQ(OpenedUrls(), (QList<QUrl>{target, target, target}));
  }
}

TEST(AboutBox, CheersAcceptsAndEscapeRejects) {
  {
    CAboutDlg box;
    box.show();
    QPushButton* cheers = box.findChild<QPushButton*>();
    ASSERT_NE(cheers, nullptr);
    EXPECT_EQ(cheers->text(), "Cheers!");
    EXPECT_TRUE(cheers->isDefault());
    QTest::mouseClick(cheers, Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
  }
  {
    CAboutDlg box;
    box.show();
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Rejected);
  }
}

TEST(AboutBox, TheAboutEntryOpensAModalBoxOverTheWindow) {
  QWidget window;
  window.show();
  QAction* about = AddAboutEntry(&window);
  EXPECT_EQ(about->text(), "About...");
  EXPECT_EQ(about->shortcut(), QKeySequence(Qt::Key_F1));
  EXPECT_TRUE(window.actions().contains(about));

  // Whatever modal box appears is noted and closed, so the test never waits on it.
  QString caption;
  QWidget* owner = nullptr;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget())) {
      caption = box->windowTitle();
      owner = box->parentWidget();
      box->reject();
    }
  });
  closer.start(10);
  about->trigger();  // returns once the box is closed
  closer.stop();
  EXPECT_EQ(caption, "Quarvel");
  EXPECT_TRUE(owner == &window || owner == QApplication::activeWindow());
}

}  // namespace
