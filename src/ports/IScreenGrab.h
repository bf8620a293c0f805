// Reading the screen, the one thing the capture needs from the window system
// to see what lies under the selection. Each platform shell implements it;
// unit tests use a fake that returns a known pattern.
#pragma once

#include <memory>

#include "core/Composition.h"
#include "core/Geometry.h"
#include "core/Image.h"

namespace vorneka {

// A screen read that may still be under way: image is the whole area's,
// but only the rows arrival has let through hold pixels yet (all of them
// when arrival is null). Destroying it waits for the read to finish, so the
// image's memory is never written after it is let go.
struct ScreenRead {
  std::unique_ptr<IRowArrival> arrival;  // first: it goes before image does
  Image image;
};

class IScreenGrab {
 public:
  virtual ~IScreenGrab() = default;

  // The primary screen's pixels inside area (screen pixels, origin top left),
  // as they are shown now, overlay windows included: an image of exactly
  // area.width x area.height with every alpha byte 0xFF. The caller passes a
  // non-empty area. Throws vorneka::Error when the screen cannot be read.
  virtual Image Grab(const Rect& area) = 0;
  // As Grab, but returns as soon as the read is under way where the window
  // system can read in parts, so that the caller works on the first rows
  // while the rest arrive. Throws like Grab when the read cannot start.
  virtual ScreenRead Begin(const Rect& area) { return {nullptr, Grab(area)}; }
};

}  // namespace vorneka
