// Where one output lies in a picture of the whole desktop, as the desktop
// portal's screenshot gives it on several outputs (KDE Plasma, GNOME): the
// picture covers the outputs' bounding box in the layout, at one factor
// (the outputs' scale: physical pixels).
#pragma once

#include <cstddef>
#include <vector>

#include "core/Geometry.h"

namespace vorneka::linuxshell {

struct OutputPlace {
  int x = 0, y = 0;           // top left in the layout, logical pixels
  int width = 0, height = 0;  // current mode, physical pixels
  int scale = 1;
};

// The top left of outputs[active] in a picture of pictureWidth x
// pictureHeight pixels. A picture that is not the bounding box at one
// factor (a desktop giving the active output alone) is read from its own
// top left: (0, 0).
Point OriginInDesktopPicture(const std::vector<OutputPlace>& outputs, std::size_t active, int pictureWidth,
                             int pictureHeight);

// Each output's rectangle on one plane where every output keeps its own
// physical pixels, for an overlay over all of them: along each axis, every
// stretch of the layout between outputs' edges is as many pixels as the
// highest scale over it, so the outputs keep their arrangement and none
// overlaps another; (0, 0) is the top left of their bounding box. At one
// scale S for all, that is the layout times S.
std::vector<Rect> PhysicalLayout(const std::vector<OutputPlace>& outputs);

}  // namespace vorneka::linuxshell
