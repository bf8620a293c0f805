// A capture that keeps what the overlay handed it (the rectangle and a copy
// of the overlay's pixels over it) and can fail like a folder that cannot
// be written.
#pragma once

#include <string>
#include <vector>

#include "core/Error.h"
#include "fakes/CallLog.h"
#include "forms/Background/Capture.h"

namespace vorneka {

class RecordingCapture final : public ICapture {
 public:
  explicit RecordingCapture(CallLog& log) : log_(log) {}

  struct Call {
    Rect paintBox;
    Image overlay;
  };
  std::vector<Call> calls;
  bool fail = false;

  void Capture(const Rect& paintBox, const ImageView& overlayPixels, const TSettings&) override {
    log_.Add("Capture");
    Image copy(overlayPixels.width, overlayPixels.height);
    for (int y = 0; y < overlayPixels.height; ++y)
      for (int x = 0; x < overlayPixels.width; ++x) copy.At(x, y) = overlayPixels.At(x, y);
    calls.push_back({paintBox, std::move(copy)});
    if (fail) throw Error(u"Cannot create the file");
  }

 private:
  CallLog& log_;
};

}  // namespace vorneka
