// Points and rectangles in screen pixels of the primary screen, origin top
// left. A rectangle is kept as the controls keep their bounds (left, top,
// width, height), because the selection's width and height may be zero or
// negative while the user drags.
#pragma once

namespace vorneka {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  int Right() const { return left + width; }    // exclusive
  int Bottom() const { return top + height; }   // exclusive
  bool Empty() const { return width <= 0 || height <= 0; }
  bool Contains(Point p) const { return p.x >= left && p.x < Right() && p.y >= top && p.y < Bottom(); }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The part of a and b that both cover; empty (0 x 0 at a's origin) if none.
inline Rect Intersect(const Rect& a, const Rect& b) {
  const int l = a.left > b.left ? a.left : b.left;
  const int t = a.top > b.top ? a.top : b.top;
  const int r = a.Right() < b.Right() ? a.Right() : b.Right();
  const int btm = a.Bottom() < b.Bottom() ? a.Bottom() : b.Bottom();
  if (r <= l || btm <= t) return {a.left, a.top, 0, 0};
  return {l, t, r - l, btm - t};
}

}  // namespace vorneka
