#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <climits>
#include <optional>

#include "ChromeTestSupport.h"
#include "app/WindowPlacement.h"
#include "qt/RestoreWindowRect.h"

using namespace quarvel;

namespace {

QRect WorkArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// Where a window of `size` lands when centred over `reference` and kept in the work area.
QPoint Centred(const QRect& reference, QSize size) {
  const QRect area = WorkArea();
  int x = (reference.left() + reference.right() + 1) / 2 - size.width() / 2;
  int y = (reference.top() + reference.bottom() + 1) / 2 - size.height() / 2;
  x = std::max(area.left(), std::min(x, area.right() + 1 - size.width()));
  y = std::max(area.top(), std::min(y, area.bottom() + 1 - size.height()));
  return {x, y};
}

TEST(RestoreWindowRect, PlacesOrCentresOverTheWorkArea) {
  const QRect area = WorkArea();
  struct Case {
    const char* what;
    SettingsRect rect;
    std::optional<QRect> placed;  // none: centred at the window's own size
  };
  const Case kCases[] = {
      {"inside", Rect(100, 80, 400, 380), QRect(100, 80, 300, 300)},
      {"partly outside", Rect(area.right() - 50, area.bottom() - 50, area.right() + 250, area.bottom() + 150),
       QRect(area.right() - 50, area.bottom() - 50, 300, 200)},
      {"never stored", Rect(0, 0, 0, 0), std::nullopt},
      {"only top and left stored", Rect(2, 1, 0, 0), std::nullopt},
      {"right equal to left", Rect(100, 100, 100, 400), std::nullopt},
      {"wholly outside", Rect(area.right() + 1000, 0, area.right() + 1300, 300), std::nullopt},
      // Edges beyond reach are brought within it, with no overflow on the way.
      {"the whole 32-bit range", Rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX),
       QRect(-kMaxWindowCoordinate, -kMaxWindowCoordinate, 2 * kMaxWindowCoordinate, 2 * kMaxWindowCoordinate)},
  };
  for (const auto& c : kCases) {
    QWidget window;
    window.resize(200, 120);
    RestoreWindowRect(&window, c.rect);
    if (c.placed) {
      EXPECT_EQ(window.geometry(), *c.placed) << c.what;
    } else {
      EXPECT_EQ(window.size(), QSize(200, 120)) << c.what;
      EXPECT_EQ(window.pos(), Centred(area, QSize(200, 120))) << c.what;
    }
  }
}

TEST(RestoreWindowRect, GivesBackTheRectangleItWasGiven) {
  const SettingsRect stored = Rect(120, 90, 520, 390);
  QWidget window;
  RestoreWindowRect(&window, stored);
  window.show();
  const SettingsRect back = WindowRectOf(&window);
  EXPECT_EQ(back.left, stored.left);
  EXPECT_EQ(back.top, stored.top);
  EXPECT_EQ(back.right, stored.right);
  EXPECT_EQ(back.bottom, stored.bottom);
}

TEST(CenterWindow, CentresOverAVisibleOwnerWithinTheWorkArea) {
  const QRect area = WorkArea();
  struct Case {
    const char* what;
    QRect owner;
    bool ownerShown;
  };
  const Case kCases[] = {
      {"owner in the middle", QRect(150, 120, 400, 300), true},
      {"owner at the top-left corner", QRect(area.left(), area.top(), 60, 40), true},
      {"owner at the bottom-right corner",
       QRect(area.right() - 60, area.bottom() - 40, 60, 40), true},
      {"hidden owner", QRect(150, 120, 400, 300), false},
  };
  for (const auto& c : kCases) {
    QWidget owner;
    owner.setGeometry(c.owner);
    if (c.ownerShown) owner.show();
    QDialog dialog(&owner);
    dialog.resize(240, 160);
    CenterWindow(&dialog);
    const QRect reference = c.ownerShown ? owner.frameGeometry() : area;
    EXPECT_EQ(dialog.pos(), Centred(reference, dialog.size())) << c.what;
    EXPECT_TRUE(area.contains(QRect(dialog.pos(), dialog.size()))) << c.what;
  }
}

}  // namespace
