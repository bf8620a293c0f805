// The one implementation of ICanvas: draws into an ImageView (the overlay's
// frame), clipped to a rectangle, and hands text to an ITextRenderer.
#pragma once

#include "core/Canvas.h"

namespace vorneka {

class SoftwareCanvas final : public ICanvas {
 public:
  SoftwareCanvas(const ImageView& target, ITextRenderer& text);

  // Every later drawing changes pixels only inside clip (and the target).
  void SetClip(const Rect& clip);
  const Rect& Clip() const { return clip_; }

  void FillRect(const Rect& rect, Pixel colour) override;
  void FrameRect(const Rect& rect, Pixel colour, int width) override;
  void DrawPicture(Point at, const Image& picture) override;
  void DrawText(const Rect& box, std::u16string_view text, const Font& font, Pixel colour) override;

 private:
  ImageView target_;
  ITextRenderer& text_;
  Rect clip_;
};

// Straight-alpha "over": colour of src laid over an opaque dst, rounded to
// nearest; the result is opaque.
Pixel BlendOver(Pixel dst, Pixel src);

}  // namespace vorneka
