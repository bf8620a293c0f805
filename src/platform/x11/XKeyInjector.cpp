// See XKeyInjector.h.
#include "platform/x11/XKeyInjector.h"

#include <X11/extensions/XTest.h>

#include "platform/x11/XKeyCodes.h"

namespace vorneka::x11 {

XKeyInjector::XKeyInjector(XDisplay& display) : display_(display) {
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  // XTest's presence is checked once here; PressAndRelease only reads the result.
  available_ = XTestQueryExtension(display.Get(), &eventBase, &errorBase, &major, &minor) != 0;
}

bool XKeyInjector::PressAndRelease(int virtualKey) {
  if (!available_) return false;
  const auto codes = KeyCodesForVirtualKey(display_.Get(), virtualKey);
  if (codes.empty()) return false;
  // Only the first key code for virtualKey is used; press and release both carry CurrentTime, and
  // XFlush sends them now rather than with the next request.
  XTestFakeKeyEvent(display_.Get(), codes.front(), True, CurrentTime);
  XTestFakeKeyEvent(display_.Get(), codes.front(), False, CurrentTime);
  XFlush(display_.Get());
  return true;
}

}  // namespace vorneka::x11
