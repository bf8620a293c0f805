// The primary screen's size (GetSystemMetrics, physical pixels in this
// per-monitor DPI aware process), every monitor's rectangle, the primary's
// DPI and the system's application-workspace colour, the overlay's grey.
// The form's (0, 0) is the primary's top-left corner, which is the virtual
// screen's (0, 0), or, over every monitor, the top-left corner of their
// bounding box, which lies left of or above it when a monitor does.
#pragma once

#include <vector>

#include "ports/IScreen.h"

namespace vorneka::win32 {

class Win32Screen : public IScreen {
 public:
  Rect PrimaryScreen() override;
  // EnumDisplayMonitors' monitors from their bounding box's corner, each at
  // 100 % with its own DPI (GetDpiForMonitor, effective): GDI's coordinates
  // are physical pixels here, so one overlay pixel is one of every
  // monitor's own, whatever its scale. From now on Origin is that corner,
  // until PrimaryScreen.
  std::vector<Monitor> AllMonitors() override;
  Pixel AppWorkspaceColour() override;
  // The primary monitor's own DPI (GetDpiForMonitor, effective), else the
  // system's (LOGPIXELSY) where the system lacks the call.
  int Dpi() override;

  // Where the form's (0, 0) lies on the virtual screen.
  Point Origin() const { return origin_; }
  // Whether what the last measure covered (the primary, or every monitor)
  // moved, changed size or scale, came or went since.
  bool Changed() const;

 private:
  Point origin_;
  bool overAll_ = false;           // the last measure was AllMonitors
  std::vector<Monitor> measured_;  // what it gave, in virtual-screen coordinates
};

}  // namespace vorneka::win32
