// The two facts about the desktop that the overlay's look depends on.
#pragma once

#include "core/Geometry.h"
#include "core/Image.h"

namespace vorneka {

class IScreen {
 public:
  virtual ~IScreen() = default;

  // The primary screen's width and height in pixels (left and top are 0).
  virtual Rect PrimaryScreen() = 0;

  // The system's application-workspace colour, the overlay's grey. Where the
  // system has no such colour: Rgb(171, 171, 171), as on Windows 10 and 11.
  virtual Pixel AppWorkspaceColour() = 0;
};

}  // namespace vorneka
