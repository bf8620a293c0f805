// Reading the screen, the one thing the capture needs from the window system
// to see what lies under the selection. Each platform shell implements it;
// unit tests use a fake that returns a known pattern.
#pragma once

#include "core/Geometry.h"
#include "core/Image.h"

namespace vorneka {

class IScreenGrab {
 public:
  virtual ~IScreenGrab() = default;

  // The primary screen's pixels inside area (screen pixels, origin top left),
  // as they are shown now, overlay windows included: an image of exactly
  // area.width x area.height with every alpha byte 0xFF. The caller passes a
  // non-empty area. Throws vorneka::Error when the screen cannot be read.
  virtual Image Grab(const Rect& area) = 0;
};

}  // namespace vorneka
