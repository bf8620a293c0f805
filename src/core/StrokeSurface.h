// The strokes drawn on the overlay's drawing surface, kept as an image of
// that surface. Strokes are stored nowhere else: the overlay composes them
// over its controls where they are drawn, and every repaint of an area wipes
// them there, so this image always holds exactly the strokes on screen.
#pragma once

#include "core/Geometry.h"
#include "core/Image.h"

namespace vorneka {

class StrokeSurface {
 public:
  // Sets the surface's size; every stroke is gone.
  void Resize(int width, int height);

  int Width() const { return pixels_.Width(); }
  int Height() const { return pixels_.Height(); }

  // A line `width` pixels wide with round ends from `from` to `to` (surface
  // pixels). A pixel is drawn when its centre lies within width / 2 of the
  // segment between the two points' top-left corners, so a 4-pixel pen
  // covers rows y-2 .. y+1 of a horizontal line through row y. Clipped to
  // the surface; returns the area that may have changed (empty if none).
  Rect DrawLine(Point from, Point to, Pixel colour, int width);

  // Removes the strokes inside area (surface pixels; clipped).
  void Wipe(const Rect& area);

  // 0 where there is no stroke; the stroke's colour where there is one.
  const Image& Pixels() const { return pixels_; }

 private:
  Image pixels_;
};

}  // namespace vorneka
