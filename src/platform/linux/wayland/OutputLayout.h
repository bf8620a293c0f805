// Where one output lies in a picture of the whole desktop, as the desktop
// portal's screenshot gives it on several outputs (KDE Plasma, GNOME): the
// picture covers the outputs' bounding box in the layout, at one factor
// (the outputs' scale: physical pixels).
#pragma once

#include <cstddef>
#include <cstdint>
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

// Where outputs[active]'s own physical pixels lie in such a picture: its
// pixel (x, y) is the picture's At({x, y}). The picture may be at another
// factor than that output's scale (a scale-1 output in a picture taken at
// the highest scale, 2: two picture pixels per physical one); a picture
// that is not the layout is read one to one from its top left.
struct PictureCut {
  Point origin{};
  std::int64_t num = 1, den = 1;  // picture pixels per physical pixel
  Point At(Point p) const {
    return {origin.x + int(std::int64_t(p.x) * num / den), origin.y + int(std::int64_t(p.y) * num / den)};
  }
};
PictureCut CutInDesktopPicture(const std::vector<OutputPlace>& outputs, std::size_t active, int pictureWidth,
                               int pictureHeight);

// Each output's rectangle on one plane where every output keeps its own
// physical pixels, for an overlay over all of them: along each axis, every
// stretch of the layout between outputs' edges is as many pixels as the
// highest scale over it, so the outputs keep their arrangement and none
// overlaps another; (0, 0) is the top left of their bounding box. At one
// scale S for all, that is the layout times S.
std::vector<Rect> PhysicalLayout(const std::vector<OutputPlace>& outputs);

}  // namespace vorneka::linuxshell
