// Reads the screen's pixels from the X server, through shared memory where
// the server offers it.
#pragma once

#include <memory>

#include "core/Geometry.h"
#include "core/Image.h"
#include "platform/x11/XDisplay.h"

namespace vorneka::x11 {

class XShmImage;

class XScreenReader {
 public:
  explicit XScreenReader(XDisplay& display);
  ~XScreenReader();
  XScreenReader(const XScreenReader&) = delete;
  XScreenReader& operator=(const XScreenReader&) = delete;

  // The root window's pixels in area (root coordinates) as shown now, into
  // out resized to area's size, alpha 0xFF. Parts of area outside the root
  // window read as black. False when the server refuses the read.
  bool Read(const Rect& area, Image& out);
  // False when the screen's pixels are in a layout the reads cannot take
  // (see PixelLayout: a screen with a colour map, say).
  bool Supported();
  // Gives back the memory the reads use until the next read (the program
  // waits hidden most of its life).
  void Release();

 private:
  XDisplay& display_;
  std::unique_ptr<XShmImage> buffer_;
};

}  // namespace vorneka::x11
