// See Monitors.h.
#include "core/Monitors.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vorneka {

namespace {

// Distance, squared, from point to the nearest pixel of area.
std::int64_t DistanceSquared(const Rect& area, Point point) {
  // The distance is zero when point lies inside area; callers pass only a non-empty area.
  const Point nearest = ClampInto(area, point);
  // 64-bit, so differences of extreme ints neither overflow nor overflow when squared.
  const std::int64_t dx = std::int64_t(point.x) - nearest.x, dy = std::int64_t(point.y) - nearest.y;
  return dx * dx + dy * dy;
}

// An offset from the monitor's edge in its physical pixels, to the nearest
// one (halves away from the edge).
int Physical(int offset, int scalePercent) {
  const std::int64_t scaled = std::int64_t(offset) * scalePercent;
  // Rounds half away from zero: offset 3 at 150 gives (450+50)/100 = 5, and -3 gives -5.
  return int(scaled >= 0 ? (scaled + 50) / 100 : -((-scaled + 50) / 100));
}

}  // namespace

Rect BoundingBox(const std::vector<Monitor>& monitors) {
  if (monitors.empty()) return {};
  // Starting at the extremes lets the first monitor set all four edges.
  int left = std::numeric_limits<int>::max(), top = left;
  int right = std::numeric_limits<int>::min(), bottom = right;
  for (const Monitor& m : monitors) {
    left = std::min(left, m.bounds.left);
    top = std::min(top, m.bounds.top);
    right = std::max(right, m.bounds.Right());
    bottom = std::max(bottom, m.bounds.Bottom());
  }
  return {left, top, right - left, bottom - top};
}

Point ToBoundingBoxCorner(std::vector<Monitor>& monitors) {
  const Rect box = BoundingBox(monitors);
  for (Monitor& m : monitors) {
    // A monitor at left -1920 beside one at 0 becomes 0 and the other 1920.
    m.bounds.left -= box.left;
    m.bounds.top -= box.top;
  }
  return {box.left, box.top};
}

int MonitorAt(const std::vector<Monitor>& monitors, Point point) {
  int best = -1;
  std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
  for (int i = 0; i < int(monitors.size()); ++i) {
    if (monitors[std::size_t(i)].bounds.Empty()) continue;
    const std::int64_t d = DistanceSquared(monitors[std::size_t(i)].bounds, point);
    // Strict comparison keeps the first listed among equal distances, so where monitors overlap
    // (distance 0) the earlier one wins.
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

Point ClampInto(const Rect& area, Point point) {
  // Right() and Bottom() are one past the last pixel, hence the -1.
  return {std::clamp(point.x, area.left, area.Right() - 1), std::clamp(point.y, area.top, area.Bottom() - 1)};
}

Point DragPoint(const std::vector<Monitor>& monitors, Point start, Point cursor) {
  const int at = MonitorAt(monitors, start);
  // With no usable monitor the cursor stays as it is.
  return at < 0 ? cursor : ClampInto(monitors[std::size_t(at)].bounds, cursor);
}

Rect PhysicalOnMonitor(const Monitor& monitor, const Rect& logical) {
  const Rect inside = Intersect(logical, monitor.bounds);
  if (inside.Empty()) return {};
  const Rect& m = monitor.bounds;
  // Each edge is converted on its own and the size taken from the rounded edges; at 150 %, logical
  // spans 0..1 and 1..2 become 0..2 and 2..3.
  const int left = Physical(inside.left - m.left, monitor.scalePercent);
  const int top = Physical(inside.top - m.top, monitor.scalePercent);
  const int right = Physical(inside.Right() - m.left, monitor.scalePercent);
  const int bottom = Physical(inside.Bottom() - m.top, monitor.scalePercent);
  return {left, top, right - left, bottom - top};
}

Point PhysicalPoint(const Monitor& monitor, Point point) {
  // Not clipped: a point off the monitor gives negative or out-of-range coordinates.
  return {Physical(point.x - monitor.bounds.left, monitor.scalePercent),
          Physical(point.y - monitor.bounds.top, monitor.scalePercent)};
}

}  // namespace vorneka
