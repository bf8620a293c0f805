// See Win32Screen.h.
#include "platform/win32/Win32Screen.h"

#include <windows.h>

namespace vorneka::win32 {

Rect Win32Screen::PrimaryScreen() { return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

Pixel Win32Screen::AppWorkspaceColour() {
  const COLORREF c = GetSysColor(COLOR_APPWORKSPACE);
  return Rgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

}  // namespace vorneka::win32
