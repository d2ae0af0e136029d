#include "qt/RestoreWindowRect.h"

#include <optional>
#include <vector>

#include <QApplication>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include "app/WindowPlacement.h"

namespace quarvel {

namespace {

QRect ToQRect(const SettingsRect& rect) {
  return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

SettingsRect FromQRect(const QRect& rect) {
  SettingsRect out;
  out.left = rect.left();
  out.top = rect.top();
  out.right = rect.left() + rect.width();
  out.bottom = rect.top() + rect.height();
  return out;
}

std::vector<SettingsRect> WorkAreas() {
  std::vector<SettingsRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) areas.push_back(FromQRect(screen->availableGeometry()));
  return areas;
}

QRect WorkAreaFor(const QWidget* widget) {
  const QScreen* screen = widget ? widget->screen() : nullptr;
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

}  // namespace

void CenterWindow(QWidget* window) {
  if (window == nullptr) return;
  const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
  const bool overOwner = owner && owner->isVisible() && !owner->isMinimized();
  const QRect area = WorkAreaFor(overOwner ? owner : window);
  const QRect reference = overOwner ? owner->frameGeometry() : area;
  // Until the window has been shown the system has not told its frame.
  const QSize size = window->isVisible() ? window->frameGeometry().size() : window->size();

  const WindowPoint at = CentredPoint(FromQRect(reference), size.width(), size.height(), FromQRect(area));
  window->move(at.x, at.y);
}

void RestoreWindowRect(QWidget* window, const SettingsRect& rect) {
  if (window == nullptr) return;
  const std::optional<SettingsRect> placed = StoredRectToPlace(rect, WorkAreas());
  if (!placed) {
    CenterWindow(window);
    return;
  }
  window->setGeometry(ToQRect(*placed));
}

SettingsRect ClientWorkArea(const QWidget* window) {
  QRect area = WorkAreaFor(window);
  if (area.isEmpty()) return {};
  const QStyle* style = window != nullptr ? window->style() : QApplication::style();
  area.setTop(area.top() + style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
  return FromQRect(area);
}

SettingsRect WindowRectOf(const QWidget* window) {
  return window != nullptr ? FromQRect(window->geometry()) : SettingsRect{};
}

}  // namespace quarvel
