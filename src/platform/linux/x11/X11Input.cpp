// See X11Input.h.
#include "platform/linux/x11/X11Input.h"

#include <X11/Xlib.h>

namespace vorneka::x11 {
namespace {

struct PointerState {
  int x = 0;
  int y = 0;
  unsigned mask = 0;
};

PointerState QueryPointer(XDisplay& display) {
  Window root = 0, child = 0;
  PointerState state;
  int windowX = 0, windowY = 0;
  XQueryPointer(display.Get(), display.Root(), &root, &child, &state.x, &state.y, &windowX, &windowY, &state.mask);
  return state;
}

}  // namespace

Point X11Input::CursorPos() {
  const PointerState state = QueryPointer(display_);
  const Point origin = screen_.Origin();
  return {state.x - origin.x, state.y - origin.y};
}

bool X11Input::KeyDown(int virtualKey) {
  // The core keyboard's modifier state, which both keys of a pair set.
  const unsigned mask = virtualKey == 16 ? ShiftMask : virtualKey == 17 ? ControlMask : 0;
  return mask != 0 && (QueryPointer(display_).mask & mask) != 0;
}

}  // namespace vorneka::x11
