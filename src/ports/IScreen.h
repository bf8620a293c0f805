// The facts about the desktop that the overlay's look depends on.
#pragma once

#include "core/Geometry.h"
#include "core/Image.h"
#include "core/Monitors.h"

#include <vector>

namespace vorneka {

class IScreen {
 public:
  virtual ~IScreen() = default;

  // The primary screen's width and height in pixels (left and top are 0).
  virtual Rect PrimaryScreen() = 0;

  // Every monitor, for an overlay over all of them: each one's rectangle
  // with (0, 0) at the top-left corner of their bounding box. From this call
  // to the next PrimaryScreen, the cursor, the overlay's bounds and the
  // screen reads are in these pixels. Where the shell knows of no other
  // monitor, the primary screen alone.
  virtual std::vector<Monitor> AllMonitors() { return {Monitor{PrimaryScreen(), 100}}; }

  // The system's application-workspace colour, the overlay's grey. Where the
  // system has no such colour: Rgb(171, 171, 171), as on Windows 10 and 11.
  virtual Pixel AppWorkspaceColour() = 0;

  // The dots per inch of the screen PrimaryScreen last measured: 96 at a
  // scale of 100 %, 144 at 150 %, 192 at 200 % (always > 0). The overlay's
  // own parts are drawn at this scale; its pixels stay the screen's own.
  virtual int Dpi() = 0;
};

}  // namespace vorneka
