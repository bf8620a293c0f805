// The capture's screen read on Linux: the form's coordinates start at the
// primary monitor's top-left corner, which may lie anywhere on the root
// window, so the area is moved there before it is read.
#pragma once

#include <functional>

#include "ports/IScreenGrab.h"
#include "platform/linux/x11/XRootReader.h"

namespace vorneka::x11 {

class X11ScreenGrab final : public IScreenGrab {
 public:
  // origin: the primary monitor's top-left corner, asked for at every read
  // (monitors may be rearranged while the program runs).
  X11ScreenGrab(XRootReader& reader, std::function<Point()> origin)
      : reader_(reader), origin_(std::move(origin)) {}

  Image Grab(const Rect& area) override;
  ScreenRead Begin(const Rect& area) override;

 private:
  XRootReader& reader_;
  std::function<Point()> origin_;
};

}  // namespace vorneka::x11
