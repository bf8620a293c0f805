// The self-sizing text label; see Label.h.
#include "core/Label.h"

#include <utility>

namespace vorneka {

void TLabel::SetCaption(std::u16string caption) {
  // The same caption returns early, with no resize or repaint.
  if (caption == caption_) return;
  caption_ = std::move(caption);
  AutoSize();
  Invalidate();
}

void TLabel::SetFont(const Font& font) {
  // Fonts are not compared, so every call resizes and repaints.
  font_ = font;
  AutoSize();
  Invalidate();
}

void TLabel::SetFontColor(Pixel c) {
  if (c == fontColor_) return;
  fontColor_ = c;
  Invalidate();
}

void TLabel::AutoSize() {
  // Keeps the top-left corner; the renderer gives the width and height for the current caption and
  // font.
  SetBounds({Left(), Top(), text_.TextWidth(caption_, font_), text_.TextHeight(font_)});
}

void TLabel::Paint(ICanvas& canvas) const {
  if (!caption_.empty()) canvas.DrawText(BoundsRect(), caption_, font_, fontColor_);
}

}  // namespace vorneka
