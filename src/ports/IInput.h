// What the overlay polls from the window system: the cursor's position and
// whether Shift or Ctrl is held. The form never uses the coordinates carried
// by mouse events; it reads the cursor here.
#pragma once

#include "core/Geometry.h"

namespace vorneka {

class IInput {
 public:
  virtual ~IInput() = default;

  // The cursor's position in screen pixels of the primary screen.
  virtual Point CursorPos() = 0;

  // True while the key is held. Asked only for 16 (either Shift key) and 17
  // (either Ctrl key); the state as it is now, wherever the keyboard focus
  // is, not as the program's own queue last saw it.
  virtual bool KeyDown(int virtualKey) = 0;
};

}  // namespace vorneka
