// See Win32Screen.h.
#include "platform/win32/Win32Screen.h"

#include <windows.h>

#include "platform/win32/LayoutWindows.h"

namespace vorneka::win32 {

Rect Win32Screen::PrimaryScreen() {
  origin_ = {};
  return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

std::vector<Monitor> Win32Screen::AllMonitors() {
  std::vector<Monitor> monitors;
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR monitor, HDC, LPRECT, LPARAM list) -> BOOL {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (GetMonitorInfoW(monitor, &info) && info.rcMonitor.right > info.rcMonitor.left &&
            info.rcMonitor.bottom > info.rcMonitor.top) {
          const RECT& r = info.rcMonitor;
          reinterpret_cast<std::vector<Monitor>*>(list)->push_back(
              {{int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)}, 100});
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&monitors));
  // A system that lists none still has the primary screen.
  if (monitors.empty()) return {Monitor{PrimaryScreen(), 100}};
  origin_ = ToBoundingBoxCorner(monitors);
  return monitors;
}

Pixel Win32Screen::AppWorkspaceColour() {
  const COLORREF c = GetSysColor(COLOR_APPWORKSPACE);
  return Rgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

int Win32Screen::Dpi() {
  // shcore.dll is not among the DLLs Windows always takes from System32:
  // loaded from there by path, so no planted copy beside the program is.
  using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  static const auto getDpiForMonitor = [] {
    HMODULE shcore = LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return shcore ? reinterpret_cast<GetDpiForMonitorFn>(
                        reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))
                  : nullptr;
  }();
  constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI: the user's scale
  UINT x = 0, y = 0;
  if (getDpiForMonitor &&
      SUCCEEDED(getDpiForMonitor(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), kEffectiveDpi, &x, &y)) && y > 0)
    return int(y);
  return DpiOf(nullptr);
}

}  // namespace vorneka::win32
