// See Win32Input.h.
#include "platform/win32/Win32Input.h"

#include <windows.h>

namespace vorneka::win32 {

Point Win32Input::CursorPos() {
  POINT p{};
  GetCursorPos(&p);
  return {int(p.x), int(p.y)};
}

bool Win32Input::KeyDown(int virtualKey) {
  BYTE keys[256] = {};
  if (virtualKey < 0 || virtualKey > 255 || !GetKeyboardState(keys)) return false;
  return (keys[virtualKey] & 0x80) != 0;
}

}  // namespace vorneka::win32
