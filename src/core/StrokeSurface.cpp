// The pen's raster and the wipe of the stroke surface; see StrokeSurface.h.
//
// Geometry is done in doubled coordinates so every test is exact in
// integers: pixel (x, y) has its centre at (2x + 1, 2y + 1), a pen point
// (x, y) sits at the pixel's top-left corner (2x, 2y), and the pen's radius
// width / 2 becomes width. The covered pixels of one row of a round-ended
// segment are contiguous, so each row's span is estimated in floating point
// and then settled pixel by pixel with the exact test.
#include "core/StrokeSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vorneka {

namespace {

// Beyond any screen; keeps every product below 2^63.
constexpr int kCoordinateLimit = 1 << 20;
constexpr int kMaxPenWidth = 256;

struct Capsule {
  std::int64_t ax, ay, bx, by, dx, dy, dd, w, w2;

  Capsule(Point a, Point b, int width)
      : ax(2 * std::int64_t(a.x)),
        ay(2 * std::int64_t(a.y)),
        bx(2 * std::int64_t(b.x)),
        by(2 * std::int64_t(b.y)),
        dx(bx - ax),
        dy(by - ay),
        dd(dx * dx + dy * dy),
        w(width),
        w2(std::int64_t(width) * width) {}

  bool Covers(int px, int py) const {
    const std::int64_t cx = 2 * std::int64_t(px) + 1, cy = 2 * std::int64_t(py) + 1;
    const std::int64_t vx = cx - ax, vy = cy - ay;
    const std::int64_t dot = vx * dx + vy * dy;
    if (dd == 0 || dot <= 0) return vx * vx + vy * vy <= w2;
    if (dot >= dd) {
      const std::int64_t ux = cx - bx, uy = cy - by;
      return ux * ux + uy * uy <= w2;
    }
    // Distance to the line: cross^2 <= w^2 * dd. w2 * dd < 2^62, so a cross
    // of 2^32 or more is always too far.
    const std::int64_t cross = vx * dy - vy * dx;
    const std::uint64_t c = std::uint64_t(cross < 0 ? -cross : cross);
    if (c >= (std::uint64_t(1) << 32)) return false;
    return c * c <= std::uint64_t(w2) * std::uint64_t(dd);
  }

  // A little wider than the span of doubled x covered in the row whose
  // centre is at doubled y cy; lo > hi when the row misses the capsule.
  void Estimate(double cy, double& lo, double& hi) const {
    lo = std::numeric_limits<double>::infinity();
    hi = -lo;
    auto add = [&](double a, double b) {
      lo = std::min(lo, a);
      hi = std::max(hi, b);
    };
    const double fw = double(w);
    for (const auto& [ex, ey] : {std::pair{ax, ay}, std::pair{bx, by}}) {
      const double off = cy - double(ey);
      if (std::abs(off) <= fw) {
        const double s = std::sqrt(fw * fw - off * off);
        add(double(ex) - s, double(ex) + s);
      }
    }
    if (dd == 0) return;
    const double fdx = double(dx), fdy = double(dy), fax = double(ax), oy = cy - double(ay);
    if (dy == 0) {
      if (std::abs(oy) <= fw) add(double(std::min(ax, bx)), double(std::max(ax, bx)));
      return;
    }
    const double reach = fw * std::sqrt(double(dd));
    double p1 = fax + (fdx * oy - reach) / fdy, p2 = fax + (fdx * oy + reach) / fdy;
    if (p1 > p2) std::swap(p1, p2);
    if (dx == 0) {
      const double t = oy * fdy;
      if (t < 0 || t > double(dd)) return;
    } else {
      double q1 = fax + (0.0 - oy * fdy) / fdx, q2 = fax + (double(dd) - oy * fdy) / fdx;
      if (q1 > q2) std::swap(q1, q2);
      p1 = std::max(p1, q1);
      p2 = std::min(p2, q2);
    }
    if (p1 <= p2) add(p1, p2);
  }
};

Point Limited(Point p) {
  return {std::clamp(p.x, -kCoordinateLimit, kCoordinateLimit), std::clamp(p.y, -kCoordinateLimit, kCoordinateLimit)};
}

}  // namespace

void StrokeSurface::Resize(int width, int height) {
  if (width == pixels_.Width() && height == pixels_.Height()) {
    pixels_.Fill(0);
    return;
  }
  pixels_ = Image(width, height, 0);
}

Rect StrokeSurface::DrawLine(Point from, Point to, Pixel colour, int width) {
  const int W = pixels_.Width(), H = pixels_.Height();
  if (W <= 0 || H <= 0) return {};
  width = std::clamp(width, 1, kMaxPenWidth);
  from = Limited(from);
  to = Limited(to);
  const Capsule cap(from, to, width);

  const int margin = width / 2 + 1;
  const int rowFirst = std::max(std::min(from.y, to.y) - margin, 0);
  const int rowLast = std::min(std::max(from.y, to.y) + margin, H - 1);
  int left = W, right = -1, top = H, bottom = -1;
  for (int py = rowFirst; py <= rowLast; ++py) {
    double lo, hi;
    cap.Estimate(2.0 * py + 1, lo, hi);
    if (lo > hi) continue;
    int x0 = std::clamp(int(std::floor((lo - 1) / 2)) - 1, 0, W - 1);
    int x1 = std::clamp(int(std::ceil((hi - 1) / 2)) + 1, 0, W - 1);
    while (x0 <= x1 && !cap.Covers(x0, py)) ++x0;
    if (x0 > x1) continue;
    while (!cap.Covers(x1, py)) --x1;
    while (x0 > 0 && cap.Covers(x0 - 1, py)) --x0;
    while (x1 < W - 1 && cap.Covers(x1 + 1, py)) ++x1;
    std::fill(pixels_.Row(py) + x0, pixels_.Row(py) + x1 + 1, colour);
    left = std::min(left, x0);
    right = std::max(right, x1);
    top = std::min(top, py);
    bottom = std::max(bottom, py);
  }
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

void StrokeSurface::Wipe(const Rect& area) { pixels_.FillRect(area.left, area.top, area.width, area.height, 0); }

}  // namespace vorneka
