// See Win32Input.h.
#include "platform/win32/Win32Input.h"

#include <windows.h>

namespace vorneka::win32 {

Point Win32Input::CursorPos() {
  POINT p{};
  GetCursorPos(&p);
  const Point origin = screen_.Origin();
  // Cursor (-1920, 0) with origin (-1920, 0) gives (0, 0).
  return {int(p.x) - origin.x, int(p.y) - origin.y};
}

bool Win32Input::KeyDown(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return false;
  // The high bit means held now.
  return (GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

}  // namespace vorneka::win32
