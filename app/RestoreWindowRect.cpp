#include "app/RestoreWindowRect.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace {

QRect ToQRect(const SettingsRect& rect) {
  return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

bool MeetsAnyWorkArea(const QRect& rect) {
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen->availableGeometry().intersects(rect)) return true;
  }
  return false;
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

  int left = (reference.left() + reference.right() + 1) / 2 - size.width() / 2;
  int top = (reference.top() + reference.bottom() + 1) / 2 - size.height() / 2;
  if (!area.isEmpty()) {
    if (left + size.width() > area.right() + 1) left = area.right() + 1 - size.width();
    if (left < area.left()) left = area.left();
    if (top + size.height() > area.bottom() + 1) top = area.bottom() + 1 - size.height();
    if (top < area.top()) top = area.top();
  }
  window->move(left, top);
}

void RestoreWindowRect(QWidget* window, const SettingsRect& rect) {
  if (window == nullptr) return;
  if (rect.IsEmpty() || !MeetsAnyWorkArea(ToQRect(rect))) {
    CenterWindow(window);
    return;
  }
  window->setGeometry(ToQRect(rect));
}

SettingsRect WindowRectOf(const QWidget* window) {
  SettingsRect rect;
  if (window == nullptr) return rect;
  const QRect g = window->geometry();
  rect.left = g.left();
  rect.top = g.top();
  rect.right = g.left() + g.width();
  rect.bottom = g.top() + g.height();
  return rect;
}
