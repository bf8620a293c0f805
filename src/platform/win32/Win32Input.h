// The cursor position and the Shift and Ctrl keys as the overlay polls them:
// GetCursorPos, and the keys as they are now (GetAsyncKeyState). The
// thread's own table (GetKeyboardState) goes stale once another window has
// the keyboard: a Shift released there would keep the pen drawing.
#pragma once

#include "ports/IInput.h"

namespace vorneka::win32 {

class Win32Input : public IInput {
 public:
  Point CursorPos() override;
  bool KeyDown(int virtualKey) override;
};

}  // namespace vorneka::win32
