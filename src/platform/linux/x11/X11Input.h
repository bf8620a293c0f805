// The cursor and the Shift and Ctrl keys, read from the X server when the
// form asks: the overlay polls them instead of trusting event coordinates.
#pragma once

#include "ports/IInput.h"
#include "platform/linux/x11/X11Screen.h"
#include "platform/linux/x11/XDisplay.h"

namespace vorneka::x11 {

class X11Input final : public IInput {
 public:
  X11Input(XDisplay& display, const X11Screen& screen) : display_(display), screen_(screen) {}

  // In pixels of the primary monitor (negative or beyond it when the
  // cursor is on another monitor).
  Point CursorPos() override;
  // 16 Shift, 17 Ctrl (either key of each); false for other codes.
  bool KeyDown(int virtualKey) override;

 private:
  XDisplay& display_;
  const X11Screen& screen_;
};

}  // namespace vorneka::x11
