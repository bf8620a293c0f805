// Putting a picture on the system clipboard. Each platform shell implements
// it (a device-dependent bitmap on Windows, an image offer on X11); unit
// tests use a fake that records what it was given.
#pragma once

#include "core/Image.h"

namespace vorneka {

class IClipboard {
 public:
  virtual ~IClipboard() = default;

  // Empties the clipboard, then offers picture on it as a bitmap (its colours
  // are the low 24 bits of each pixel; alpha is ignored). picture is not
  // empty. Throws vorneka::Error when the clipboard cannot be opened or
  // filled; the clipboard's former content is then best left as it was.
  virtual void SetImage(const Image& picture) = 0;
};

}  // namespace vorneka
