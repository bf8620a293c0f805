// The cursor position and the Shift and Ctrl keys as the overlay polls them:
// GetCursorPos, and the keys as they are now (GetAsyncKeyState). The
// thread's own table (GetKeyboardState) goes stale once another window has
// the keyboard: a Shift released there would keep the pen drawing.
#pragma once

#include "ports/IInput.h"
#include "platform/win32/Win32Screen.h"

namespace vorneka::win32 {

class Win32Input : public IInput {
 public:
  // The cursor is given from screen's Origin.
  explicit Win32Input(const Win32Screen& screen) : screen_(screen) {}
  Point CursorPos() override;
  bool KeyDown(int virtualKey) override;

 private:
  const Win32Screen& screen_;
};

}  // namespace vorneka::win32
