#include "win32/DialogPlacement.h"

#include <optional>
#include <vector>

#include "app/WindowPlacement.h"

namespace quarvel {

namespace {

SettingsRect FromRect(const RECT& rect) { return SettingsRect{rect.left, rect.top, rect.right, rect.bottom}; }

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM areas) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(monitor, &info)) reinterpret_cast<std::vector<SettingsRect>*>(areas)->push_back(FromRect(info.rcWork));
  return TRUE;
}

std::vector<SettingsRect> WorkAreas() {
  std::vector<SettingsRect> areas;
  EnumDisplayMonitors(nullptr, nullptr, AddWorkArea, reinterpret_cast<LPARAM>(&areas));
  return areas;
}

// How far the client area lies inside the window's frame on each side.
RECT FrameInsets(HWND window) {
  RECT frame{}, client{};
  GetWindowRect(window, &frame);
  GetClientRect(window, &client);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  return RECT{client.left - frame.left, client.top - frame.top, frame.right - client.right, frame.bottom - client.bottom};
}

// The frame any window of `window`'s styles has round its client area (for a window that
// has no client area to measure now, minimised say).
RECT StyleInsets(HWND window) {
  RECT probe{0, 0, 0, 0};
  AdjustWindowRectEx(&probe, DWORD(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                     DWORD(GetWindowLongPtrW(window, GWL_EXSTYLE)));
  return RECT{-probe.left, -probe.top, probe.right, probe.bottom};
}

}  // namespace

SettingsRect WorkAreaOf(HWND window) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info)) return SettingsRect{};
  return FromRect(info.rcWork);
}

SettingsRect WindowRectOf(HWND window) {
  if (window == nullptr || !IsWindow(window)) return SettingsRect{};
  RECT frame{};
  RECT insets{};
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if ((IsIconic(window) || IsZoomed(window)) && GetWindowPlacement(window, &placement)) {
    // The restored place, given relative to the work area of its monitor (unless the
    // window is a tool window).
    frame = placement.rcNormalPosition;
    if ((GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) == 0) {
      MONITORINFO info{};
      info.cbSize = sizeof info;
      if (GetMonitorInfoW(MonitorFromRect(&frame, MONITOR_DEFAULTTONEAREST), &info)) {
        OffsetRect(&frame, info.rcWork.left - info.rcMonitor.left, info.rcWork.top - info.rcMonitor.top);
      }
    }
    insets = StyleInsets(window);
  } else {
    GetWindowRect(window, &frame);
    insets = FrameInsets(window);
  }
  return SettingsRect{frame.left + insets.left, frame.top + insets.top, frame.right - insets.right,
                      frame.bottom - insets.bottom};
}

void CenterWindow(HWND window, HWND reference) {
  if (window == nullptr) return;
  const bool overReference = reference != nullptr && IsWindowVisible(reference) && !IsIconic(reference);
  const SettingsRect area = WorkAreaOf(overReference ? reference : window);
  SettingsRect over = area;
  if (overReference) {
    RECT referenceFrame{};
    GetWindowRect(reference, &referenceFrame);
    over = FromRect(referenceFrame);
  }
  RECT frame{};
  GetWindowRect(window, &frame);
  const WindowPoint at = CentredPoint(over, frame.right - frame.left, frame.bottom - frame.top, area);
  SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void RestoreWindowRect(HWND window, const SettingsRect& rect) {
  if (window == nullptr) return;
  const std::optional<SettingsRect> placed = StoredRectToPlace(rect, WorkAreas());
  if (!placed) {
    CenterWindow(window, GetWindow(window, GW_OWNER));
    return;
  }
  const RECT insets = FrameInsets(window);
  const SettingsRect& r = *placed;
  SetWindowPos(window, nullptr, r.left - insets.left, r.top - insets.top,
               (r.right - r.left) + insets.left + insets.right, (r.bottom - r.top) + insets.top + insets.bottom,
               SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
}

}  // namespace quarvel
