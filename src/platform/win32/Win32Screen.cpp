// See Win32Screen.h.
#include "platform/win32/Win32Screen.h"

#include <windows.h>

#include "platform/win32/LayoutWindows.h"

namespace vorneka::win32 {

namespace {

// A monitor's own dots per inch (GetDpiForMonitor, effective: the user's
// scale for it); 0 where the system lacks the call (before Windows 8.1,
// where every monitor has the system's).
int MonitorDpi(HMONITOR monitor) {
  // shcore.dll is not among the DLLs Windows always takes from System32:
  // loaded from there by path, so no planted copy beside the program is.
  using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  static const auto getDpiForMonitor = [] {
    HMODULE shcore = LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return shcore ? reinterpret_cast<GetDpiForMonitorFn>(
                        reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))
                  : nullptr;
  }();
  constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
  UINT x = 0, y = 0;
  if (getDpiForMonitor && SUCCEEDED(getDpiForMonitor(monitor, kEffectiveDpi, &x, &y)) && y > 0) return int(y);
  return 0;
}

// Every monitor in virtual-screen coordinates with its own dots per inch.
std::vector<Monitor> EnumeratedMonitors() {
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
              {{int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)}, 100, MonitorDpi(monitor)});
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

// The primary monitor's own DPI, else the system's.
int PrimaryDpi() {
  if (const int dpi = MonitorDpi(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY))) return dpi;
  return DpiOf(nullptr);
}

// The primary as PrimaryScreen measures it, in virtual-screen coordinates.
Monitor Primary() {
  return {{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, 100, PrimaryDpi()};
}

}  // namespace

Rect Win32Screen::PrimaryScreen() {
  origin_ = {};
  overAll_ = false;
  measured_ = {Primary()};
  return measured_[0].bounds;
}

std::vector<Monitor> Win32Screen::AllMonitors() {
  std::vector<Monitor> monitors = EnumeratedMonitors();
  // A system that lists none still has the primary screen.
  if (monitors.empty()) return {Monitor{PrimaryScreen(), 100}};
  overAll_ = true;
  measured_ = monitors;
  origin_ = ToBoundingBoxCorner(monitors);
  return monitors;
}

bool Win32Screen::Changed() const {
  return (overAll_ ? EnumeratedMonitors() : std::vector<Monitor>{Primary()}) != measured_;
}

Pixel Win32Screen::AppWorkspaceColour() {
  const COLORREF c = GetSysColor(COLOR_APPWORKSPACE);
  return Rgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

int Win32Screen::Dpi() { return PrimaryDpi(); }

}  // namespace vorneka::win32
