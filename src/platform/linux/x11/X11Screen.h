// The primary monitor as the overlay sees it: the form works in pixels of
// that monitor with (0, 0) at its top-left corner, which may lie anywhere
// on the X screen. The monitor is looked up again at every arming, so a
// change of monitors between captures is followed.
#pragma once

#include "ports/IScreen.h"
#include "platform/linux/x11/XDisplay.h"

namespace vorneka::x11 {

class X11Screen final : public IScreen {
 public:
  explicit X11Screen(XDisplay& display) : display_(display) { Refresh(); }

  // Looks the monitor up again and returns its size at (0, 0).
  Rect PrimaryScreen() override;
  // Rgb(171, 171, 171): X has no system colours; this is Windows 10's.
  Pixel AppWorkspaceColour() override { return Rgb(171, 171, 171); }
  // Qt's view of the display's scale (Xft.dpi, or QT_SCALE_FACTOR): the
  // primary screen's logical DPI times its device pixel ratio, so 144 at
  // Xft.dpi 144 whether Qt scales its own windows by 1.5 or not at all.
  int Dpi() override;

  // The monitor in root-window coordinates, as last looked up.
  const Rect& Monitor() const { return monitor_; }
  Point Origin() const { return {monitor_.left, monitor_.top}; }

 private:
  void Refresh();

  XDisplay& display_;
  Rect monitor_;
};

}  // namespace vorneka::x11
