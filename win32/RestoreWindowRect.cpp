#include "win32/RestoreWindowRect.h"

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
  EnumDisplayMonitors(nullptr, nullptr, &AddWorkArea, reinterpret_cast<LPARAM>(&areas));
  return areas;
}

// How far the client area lies inside the window's frame on each side.
RECT FrameInsets(HWND window) {
  RECT frame{}, client{};
  GetWindowRect(window, &frame);
  GetClientRect(window, &client);
  POINT topLeft{client.left, client.top}, bottomRight{client.right, client.bottom};
  ClientToScreen(window, &topLeft);
  ClientToScreen(window, &bottomRight);
  return RECT{topLeft.x - frame.left, topLeft.y - frame.top, frame.right - bottomRight.x, frame.bottom - bottomRight.y};
}

SettingsRect WorkAreaOfMonitor(HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  return GetMonitorInfoW(monitor, &info) ? FromRect(info.rcWork) : SettingsRect{};
}

}  // namespace

SettingsRect WorkAreaOf(HWND window) {
  return WorkAreaOfMonitor(MonitorFromWindow(window, window ? MONITOR_DEFAULTTONEAREST : MONITOR_DEFAULTTOPRIMARY));
}

void CenterWindow(HWND window) {
  if (window == nullptr) return;
  HWND owner = GetWindow(window, GW_OWNER);
  const bool overOwner = owner != nullptr && IsWindowVisible(owner) && !IsIconic(owner);
  const SettingsRect area = WorkAreaOf(overOwner ? owner : window);
  SettingsRect reference = area;
  if (overOwner) {
    RECT ownerRect{};
    GetWindowRect(owner, &ownerRect);
    reference = FromRect(ownerRect);
  }
  RECT frame{};
  GetWindowRect(window, &frame);
  const WindowPoint at = CentredPoint(reference, frame.right - frame.left, frame.bottom - frame.top, area);
  SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void RestoreWindowRect(HWND window, const SettingsRect& rect) {
  if (window == nullptr) return;
  if (!UsesStoredRect(rect, WorkAreas())) {
    CenterWindow(window);
    return;
  }
  const RECT insets = FrameInsets(window);
  SetWindowPos(window, nullptr, rect.left - insets.left, rect.top - insets.top,
               (rect.right - rect.left) + insets.left + insets.right, (rect.bottom - rect.top) + insets.top + insets.bottom,
               SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
}

SettingsRect WindowRectOf(HWND window) {
  if (window == nullptr || !IsWindow(window)) return {};
  RECT frame{};
  RECT insets{};
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if ((IsIconic(window) || IsZoomed(window)) && GetWindowPlacement(window, &placement)) {
    // The restored place, given relative to the work area of its monitor (unless the
    // window is a tool window), and the frame any window of these styles has.
    frame = placement.rcNormalPosition;
    if ((GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) == 0) {
      MONITORINFO info{};
      info.cbSize = sizeof info;
      if (GetMonitorInfoW(MonitorFromRect(&frame, MONITOR_DEFAULTTONEAREST), &info)) {
        OffsetRect(&frame, info.rcWork.left - info.rcMonitor.left, info.rcWork.top - info.rcMonitor.top);
      }
    }
    RECT probe{0, 0, 0, 0};
    AdjustWindowRectEx(&probe, DWORD(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongPtrW(window, GWL_EXSTYLE)));
    insets = RECT{-probe.left, -probe.top, probe.right, probe.bottom};
  } else {
    GetWindowRect(window, &frame);
    insets = FrameInsets(window);
  }
  return SettingsRect{frame.left + insets.left, frame.top + insets.top, frame.right - insets.right,
                      frame.bottom - insets.bottom};
}

}  // namespace quarvel
