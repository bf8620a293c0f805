// What a graphic control paints with. The overlay form hands its controls a
// canvas clipped to the area being repainted; the software canvas renders
// into the overlay's frame image, so both shells show identical pixels.
#pragma once

#include <string_view>

#include "core/Geometry.h"
#include "core/Image.h"
#include "core/TextRenderer.h"

namespace vorneka {

class ICanvas {
 public:
  virtual ~ICanvas() = default;

  virtual void FillRect(const Rect& rect, Pixel colour) = 0;

  // The outermost `width` rings of rect in colour; the inside is untouched.
  virtual void FrameRect(const Rect& rect, Pixel colour, int width) = 0;

  // picture (straight alpha) laid over the canvas with its top-left at `at`.
  virtual void DrawPicture(Point at, const Image& picture) = 0;

  // text with no background, its line's top-left corner at box's top-left,
  // changing no pixel outside box.
  virtual void DrawText(const Rect& box, std::u16string_view text, const Font& font, Pixel colour) = 0;
};

}  // namespace vorneka
