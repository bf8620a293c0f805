// The primary screen's size (GetSystemMetrics, physical pixels in this
// per-monitor DPI aware process), its DPI and the system's
// application-workspace colour, the overlay's grey.
#pragma once

#include "ports/IScreen.h"

namespace vorneka::win32 {

class Win32Screen : public IScreen {
 public:
  Rect PrimaryScreen() override;
  Pixel AppWorkspaceColour() override;
  // The primary monitor's own DPI (GetDpiForMonitor, effective), else the
  // system's (LOGPIXELSY) where the system lacks the call.
  int Dpi() override;
};

}  // namespace vorneka::win32
