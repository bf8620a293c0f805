// What the overlay's confirm path hands a fixed selection to. The overlay
// form owns the clean-up around it (selection-fixed flag, closing through
// the cancel path); an implementation only produces the outputs.
#pragma once

#include "core/Geometry.h"
#include "core/Image.h"

namespace vorneka {

struct TSettings;

class ICapture {
 public:
  virtual ~ICapture() = default;

  // Takes the screen's pixels under paintBox, lays overlayPixels over them
  // (the overlay's own pixels over the same rectangle, paintBox's size:
  // kLime where see-through, stroke pixels elsewhere), and writes the file
  // and/or fills the clipboard as settings say. Throws vorneka::Error when
  // an output cannot be made; the outputs of later steps are then not made.
  virtual void Capture(const Rect& paintBox, const ImageView& overlayPixels, const TSettings& settings) = 0;
};

}  // namespace vorneka
