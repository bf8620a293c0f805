// The clipboard on Linux, through Qt: the picture is offered as image/png
// and image/bmp, each encoded only when a program asks for it, and stays on
// offer for as long as the program runs (X keeps no clipboard of its own).
#pragma once

#include "ports/IClipboard.h"

namespace vorneka::x11 {

class QtClipboard final : public IClipboard {
 public:
  void SetImage(const Image& picture) override;
};

}  // namespace vorneka::x11
