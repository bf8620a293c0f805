// The cursor position and the Shift and Ctrl keys as the overlay polls them:
// GetCursorPos, and the user-interface thread's own keyboard state table
// (GetKeyboardState), which follows the keys as that thread receives them.
#pragma once

#include "ports/IInput.h"

namespace vorneka::win32 {

class Win32Input : public IInput {
 public:
  Point CursorPos() override;
  bool KeyDown(int virtualKey) override;
};

}  // namespace vorneka::win32
