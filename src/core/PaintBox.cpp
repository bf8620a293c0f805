// The drawing surface and its canvas; see PaintBox.h.
#include "core/PaintBox.h"

#include <algorithm>

namespace vorneka {

void TPaintBox::TPaintBoxCanvas::LineTo(Point p) {
  const Rect drawn = box_.strokes_.DrawLine(penPos_, p, Pen.Color, Pen.Width);
  penPos_ = p;
  if (!drawn.Empty())
    box_.Parent().CanvasDrawn({drawn.left + box_.Left(), drawn.top + box_.Top(), drawn.width, drawn.height});
}

void TPaintBox::WipeStrokes(const Rect& area) {
  strokes_.Wipe({area.left - Left(), area.top - Top(), area.width, area.height});
}

void TPaintBox::BoundsChanged() {
  // Moving or resizing the box repaints its old area, which wipes every
  // stroke; the surface starts empty at the new size.
  strokes_.Resize(std::max(Width(), 0), std::max(Height(), 0));
}

}  // namespace vorneka
