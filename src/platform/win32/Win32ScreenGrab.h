// The screen's pixels through GDI: the screen's device context copied with
// BitBlt SRCCOPY into a 32-bit DIB section. The process is per-monitor DPI
// aware (see the manifest), so these are physical pixels.
#pragma once

#include "ports/IScreenGrab.h"
#include "platform/win32/Win32Screen.h"

namespace vorneka::win32 {

class Win32ScreenGrab : public IScreenGrab {
 public:
  // Areas are given from screen's Origin.
  explicit Win32ScreenGrab(const Win32Screen& screen) : screen_(screen) {}
  Image Grab(const Rect& area) override;

 private:
  const Win32Screen& screen_;
};

}  // namespace vorneka::win32
