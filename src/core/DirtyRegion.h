// The areas of the overlay marked for repainting and not yet repainted.
// Repainting an area wipes the strokes in it, so the region is kept exact:
// a rectangle is dropped only when another covers it, and two are joined
// only when their union is itself a rectangle.
#pragma once

#include <vector>

#include "core/Geometry.h"

namespace vorneka {

class DirtyRegion {
 public:
  void Add(const Rect& rect);  // empty rectangles are ignored
  bool Empty() const { return rects_.empty(); }
  const std::vector<Rect>& Rects() const { return rects_; }
  std::vector<Rect> Take();

 private:
  std::vector<Rect> rects_;
};

// True when every pixel of inner lies in outer.
bool Covers(const Rect& outer, const Rect& inner);

}  // namespace vorneka
