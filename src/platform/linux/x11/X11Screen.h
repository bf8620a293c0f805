// The monitors as the overlay sees them: the form works in pixels of the
// primary monitor with (0, 0) at its top-left corner, which may lie anywhere
// on the X screen, or, over every monitor, in pixels of their bounding box
// from its top-left corner. The monitors are looked up again at every
// arming, so a change of monitors between captures is followed.
#pragma once

#include <vector>

#include "ports/IScreen.h"
#include "platform/linux/x11/XDisplay.h"

namespace vorneka::x11 {

class X11Screen final : public IScreen {
 public:
  explicit X11Screen(XDisplay& display) : display_(display) { PrimaryScreen(); }

  // Looks the monitor up again and returns its size at (0, 0).
  Rect PrimaryScreen() override;
  // Rgb(171, 171, 171): X has no system colours; this is Windows 10's.
  Pixel AppWorkspaceColour() override { return Rgb(171, 171, 171); }
  // Qt's view of the display's scale (Xft.dpi, or QT_SCALE_FACTOR): the
  // primary screen's logical DPI times its device pixel ratio, so 144 at
  // Xft.dpi 144 whether Qt scales its own windows by 1.5 or not at all.
  int Dpi() override;

  // RandR's monitors, from their bounding box's top-left corner (X has no
  // per-monitor scale: every one at 100 %). From now on Origin is that
  // corner, until PrimaryScreen.
  std::vector<vorneka::Monitor> AllMonitors() override;

  // The primary monitor in root-window coordinates, as last looked up.
  const Rect& Monitor() const { return monitor_; }
  // Where the form's (0, 0) is on the root window.
  Point Origin() const { return origin_; }
  // Looks the monitors up again; true when what the last measure covered
  // (the primary monitor, or every monitor) moved, changed size, came or
  // went.
  bool Changed();

 private:
  void Refresh();

  XDisplay& display_;
  Rect monitor_;               // the primary's
  std::vector<Rect> all_;      // every monitor's, root coordinates
  bool overAll_ = false;       // the last measure was AllMonitors
  Point origin_;
};

}  // namespace vorneka::x11
