// Exact bookkeeping of the areas to repaint; see DirtyRegion.h.
#include "core/DirtyRegion.h"

#include <algorithm>
#include <utility>

namespace vorneka {

bool Covers(const Rect& outer, const Rect& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.Right() <= outer.Right() &&
         inner.Bottom() <= outer.Bottom();
}

namespace {

// The union of a and b when it is itself a rectangle: same columns and
// touching rows, or same rows and touching columns.
bool JoinExactly(const Rect& a, const Rect& b, Rect& joined) {
  if (a.left == b.left && a.width == b.width && a.top <= b.Bottom() && b.top <= a.Bottom()) {
    const int top = std::min(a.top, b.top);
    joined = {a.left, top, a.width, std::max(a.Bottom(), b.Bottom()) - top};
    return true;
  }
  if (a.top == b.top && a.height == b.height && a.left <= b.Right() && b.left <= a.Right()) {
    const int left = std::min(a.left, b.left);
    joined = {left, a.top, std::max(a.Right(), b.Right()) - left, a.height};
    return true;
  }
  return false;
}

}  // namespace

void DirtyRegion::Add(const Rect& rect) {
  if (rect.Empty()) return;
  Rect r = rect;
  for (bool changed = true; changed;) {
    changed = false;
    for (auto it = rects_.begin(); it != rects_.end(); ++it) {
      if (Covers(*it, r)) return;
      Rect joined;
      if (Covers(r, *it) || JoinExactly(r, *it, joined)) {
        if (!Covers(r, *it)) r = joined;
        rects_.erase(it);
        changed = true;
        break;
      }
    }
  }
  rects_.push_back(r);
}

std::vector<Rect> DirtyRegion::Take() { return std::exchange(rects_, {}); }

}  // namespace vorneka
