// A screen for tests: a fixed picture that Grab() cuts rectangles out of,
// recording each request. It can also fail the way a platform grab does.
#pragma once

#include <vector>

#include "core/Error.h"
#include "ports/IScreenGrab.h"

namespace vorneka {

class FakeScreenGrab final : public IScreenGrab {
 public:
  explicit FakeScreenGrab(Image screen) : screen(std::move(screen)) {}

  Image Grab(const Rect& area) override {
    grabs.push_back(area);
    if (fail) throw Error(u"The screen cannot be read");
    Image part(area.width, area.height, kBlack);
    for (int y = 0; y < part.Height(); ++y)
      for (int x = 0; x < part.Width(); ++x)
        if (Rect{0, 0, screen.Width(), screen.Height()}.Contains({area.left + x, area.top + y}))
          part.At(x, y) = screen.At(area.left + x, area.top + y) | 0xFF000000u;
    return part;
  }

  Image screen;
  std::vector<Rect> grabs;
  bool fail = false;
};

}  // namespace vorneka
