// The repaint rule of the overlay's controls; see Control.h.
#include "core/Control.h"

namespace vorneka {

void TControl::SetBounds(const Rect& bounds) {
  if (bounds == bounds_) return;
  Invalidate();
  bounds_ = bounds;
  BoundsChanged();
  Invalidate();
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  parent_.InvalidateRect(PaintRect());
}

void TControl::Invalidate() {
  if (visible_) parent_.InvalidateRect(PaintRect());
}

}  // namespace vorneka
