#include "win32/DialogPlacement.h"

#include <vector>

#include "app/WindowPlacement.h"

namespace quarvel {

namespace {

SettingsRect FromRect(const RECT& rect) {
  SettingsRect out;
  out.left = rect.left;
  out.top = rect.top;
  out.right = rect.right;
  out.bottom = rect.bottom;
  return out;
}

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM areas) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(monitor, &info))
    reinterpret_cast<std::vector<SettingsRect>*>(areas)->push_back(FromRect(info.rcWork));
  return TRUE;
}

std::vector<SettingsRect> WorkAreas() {
  std::vector<SettingsRect> areas;
  EnumDisplayMonitors(nullptr, nullptr, AddWorkArea, reinterpret_cast<LPARAM>(&areas));
  return areas;
}

SettingsRect WorkAreaOf(HWND window) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info)) return SettingsRect{};
  return FromRect(info.rcWork);
}

}  // namespace

SettingsRect WindowRectOf(HWND window) {
  RECT rect{};
  if (window == nullptr || !GetWindowRect(window, &rect)) return SettingsRect{};
  return FromRect(rect);
}

void CenterWindow(HWND window, HWND reference) {
  if (window == nullptr) return;
  const bool overReference = reference != nullptr && IsWindowVisible(reference) && !IsIconic(reference);
  const SettingsRect area = WorkAreaOf(overReference ? reference : window);
  const SettingsRect over = overReference ? WindowRectOf(reference) : area;
  const SettingsRect own = WindowRectOf(window);
  const WindowPoint at = CentredPoint(over, own.right - own.left, own.bottom - own.top, area);
  SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void RestoreWindowRect(HWND window, const SettingsRect& rect) {
  if (window == nullptr) return;
  if (!UsesStoredRect(rect, WorkAreas())) {
    CenterWindow(window, GetWindow(window, GW_OWNER));
    return;
  }
  SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace quarvel
