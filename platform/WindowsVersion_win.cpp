#include "platform/WindowsVersion.h"

#include <windows.h>

namespace quarvel {

namespace {

// RtlGetVersion tells the true version; GetVersionEx may be told a lower one by the
// compatibility layer, and is asked only where ntdll lacks RtlGetVersion.
bool QueryVersion(uint32_t& major, uint32_t& minor) {
  using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
  if (HMODULE ntdll = GetModuleHandleW(L"ntdll.dll")) {
    auto getVersion =
        reinterpret_cast<RtlGetVersionFunction>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (getVersion && getVersion(&info) == 0) {
      major = info.dwMajorVersion;
      minor = info.dwMinorVersion;
      return true;
    }
  }
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  const bool queried = GetVersionExA(&info) != FALSE;
#pragma GCC diagnostic pop
  major = info.dwMajorVersion;
  minor = info.dwMinorVersion;
  return queried;
}

}  // namespace

bool IsOldWindows() {
  uint32_t major = 0, minor = 0;
  const bool queried = QueryVersion(major, minor);
  return IsOldWindowsVersion(queried, major, minor);
}

}  // namespace quarvel
