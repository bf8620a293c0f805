// A screen for tests: a fixed picture that Grab() cuts rectangles out of,
// recording each request. It can also fail the way a platform grab does.
#pragma once

#include <algorithm>
#include <memory>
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

  // With bandRows, Begin hands over an image whose rows read as white until
  // AwaitRows lets them through, bandRows at a time, as a read in bands
  // does; rows from failAtRow on (when not negative) fail instead.
  ScreenRead Begin(const Rect& area) override {
    if (bandRows <= 0) return IScreenGrab::Begin(area);
    ScreenRead read{nullptr, Image(area.width, area.height, kWhite)};
    read.arrival = std::make_unique<Arrival>(*this, Grab(area), read.image.View());
    return read;
  }

  Image screen;
  std::vector<Rect> grabs;
  bool fail = false;
  int bandRows = 0;
  int failAtRow = -1;
  std::vector<int> awaited;  // every AwaitRows' rows, in order

 private:
  class Arrival final : public IRowArrival {
   public:
    Arrival(FakeScreenGrab& grab, Image whole, ImageView target)
        : grab_(grab), whole_(std::move(whole)), target_(target) {}
    void AwaitRows(int rows) override {
      grab_.awaited.push_back(rows);
      if (grab_.failAtRow >= 0 && rows > grab_.failAtRow) throw Error(u"The screen cannot be read");
      // Whole bands arrive.
      const int band = grab_.bandRows;
      const int upTo = std::min(target_.height, (rows + band - 1) / band * band);
      for (; arrived_ < upTo; ++arrived_) {
        for (int x = 0; x < target_.width; ++x) target_.At(x, arrived_) = whole_.At(x, arrived_);
      }
    }

   private:
    FakeScreenGrab& grab_;
    Image whole_;
    ImageView target_;
    int arrived_ = 0;
  };
};

}  // namespace vorneka
