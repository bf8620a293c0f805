// Text measurement and drawing for the overlay's labels. The software canvas
// draws everything else itself; text needs a real font, so each shell gives
// one (GDI on Windows, Qt on Linux) and unit tests give a deterministic one.
#pragma once

#include <string>
#include <string_view>

#include "core/Geometry.h"
#include "core/Image.h"

namespace vorneka {

struct Font {
  std::u16string name = u"Tahoma";
  int height = 11;  // character height in pixels (the em, without leading)
  bool bold = false;
};

class ITextRenderer {
 public:
  virtual ~ITextRenderer() = default;

  // Advance width of text in font, in pixels.
  virtual int TextWidth(std::u16string_view text, const Font& font) = 0;

  // Height of one line of text in font (ascent plus descent): 13 for
  // Tahoma at a character height of 11.
  virtual int TextHeight(const Font& font) = 0;

  // Draws text in colour with no background, its line's top-left corner at
  // origin, changing target's pixels only inside clip (which lies inside
  // target). Changed pixels end fully opaque.
  virtual void DrawText(const ImageView& target, const Rect& clip, Point origin, std::u16string_view text,
                        const Font& font, Pixel colour) = 0;
};

}  // namespace vorneka
