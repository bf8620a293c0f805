// The screen's pixels through GDI: the screen's device context copied with
// BitBlt SRCCOPY into a 32-bit DIB section. The process is per-monitor DPI
// aware (see the manifest), so these are physical pixels.
#pragma once

#include "ports/IScreenGrab.h"

namespace vorneka::win32 {

class Win32ScreenGrab : public IScreenGrab {
 public:
  Image Grab(const Rect& area) override;
};

}  // namespace vorneka::win32
