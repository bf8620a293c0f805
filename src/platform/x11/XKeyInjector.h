// Presses and releases a key as if the user had typed it, through the XTest
// extension; a grab on that key then sees it like any other press.
#pragma once

#include "platform/x11/XDisplay.h"

namespace vorneka::x11 {

class XKeyInjector {
 public:
  explicit XKeyInjector(XDisplay& display);

  // False when the server lacks XTest or has no key for virtualKey.
  bool PressAndRelease(int virtualKey);

 private:
  XDisplay& display_;
  bool available_ = false;
};

}  // namespace vorneka::x11
