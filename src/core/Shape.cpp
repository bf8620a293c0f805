// Painting of the rectangle shape; see Shape.h.
#include "core/Shape.h"

#include "core/DirtyRegion.h"

namespace vorneka {

void TShape::SetPenColor(Pixel c) {
  if (c == penColor_) return;
  penColor_ = c;
  Invalidate();
}

void TShape::SetPenWidth(int w) {
  if (w == penWidth_) return;
  penWidth_ = w;
  Invalidate();
}

void TShape::SetBrushColor(Pixel c) {
  if (c == brushColor_) return;
  brushColor_ = c;
  Invalidate();
}

Rect TShape::PaintRect() const {
  Rect r = BoundsRect();
  if (r.width == 0 || r.height == 0) return {r.left, r.top, 0, 0};
  if (r.width < 0) {
    r.left += r.width;
    r.width = -r.width;
  }
  if (r.height < 0) {
    r.top += r.height;
    r.height = -r.height;
  }
  return r;
}

void TShape::Paint(ICanvas& canvas) const {
  const Rect r = PaintRect();
  if (r.Empty()) return;
  canvas.FillRect(r, brushColor_);
  if (penWidth_ > 0) canvas.FrameRect(r, penColor_, penWidth_);
}

bool TShape::PaintsOver(const Rect& area) const {
  // Brush and pen are solid colours: the shape paints every pixel it covers.
  const Rect r = PaintRect();
  return !r.Empty() && Covers(r, area);
}

}  // namespace vorneka
