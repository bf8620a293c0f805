// The monitors the overlay may span, and the rules that tie a point or a
// selection to one of them. Rectangles are in the overlay's pixels (the
// desktop's logical pixels where the system scales monitors); each monitor
// says how many of its own physical pixels one of those is, and at what
// dots per inch the overlay's own parts (read-outs, hint) are drawn on it.
#pragma once

#include <vector>

#include "core/Geometry.h"

namespace vorneka {

struct Monitor {
  Rect bounds;              // where it lies, in the overlay's pixels
  int scalePercent = 100;   // its physical pixels per overlay pixel, in percent
  // Its own dots per inch, where the system gives each monitor its own
  // scale (Windows: 144 on a monitor at 150 % beside one at 96); 0 where
  // the desktop has one scale for all (the screen's, IScreen::Dpi).
  int dpi = 0;
  friend bool operator==(const Monitor&, const Monitor&) = default;
};

// The smallest rectangle holding every monitor; empty for none.
Rect BoundingBox(const std::vector<Monitor>& monitors);

// Moves the monitors so that (0, 0) is their bounding box's top-left corner;
// returns where that corner was.
Point ToBoundingBoxCorner(std::vector<Monitor>& monitors);

// The monitor holding point (the first listed where they overlap); else the
// nearest one, so that a point in a gap between monitors of different sizes
// still belongs somewhere. -1 when there is none.
int MonitorAt(const std::vector<Monitor>& monitors, Point point);

// point moved to the nearest pixel inside area (its last column and row
// included); area must not be empty.
Point ClampInto(const Rect& area, Point point);

// The part of a logical rectangle inside the monitor, in that monitor's
// physical pixels with (0, 0) at its top-left corner. Each edge is rounded
// to the nearest physical pixel, so rectangles that share an edge share it
// on the monitor too and nothing is left between them or counted twice.
Rect PhysicalOnMonitor(const Monitor& monitor, const Rect& logical);

// Where a drag that started at start stands with the cursor at cursor: on
// the monitor the drag started on, the cursor held at its edges. cursor as
// it is without monitors.
Point DragPoint(const std::vector<Monitor>& monitors, Point start, Point cursor);

// A point's position on the monitor in its own physical pixels.
Point PhysicalPoint(const Monitor& monitor, Point point);

}  // namespace vorneka
