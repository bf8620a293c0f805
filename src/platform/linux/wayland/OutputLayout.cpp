// See OutputLayout.h.
#include "platform/linux/wayland/OutputLayout.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>

namespace vorneka::linuxshell {

Point OriginInDesktopPicture(const std::vector<OutputPlace>& outputs, std::size_t active, int pictureWidth,
                             int pictureHeight) {
  // Only the origin of CutInDesktopPicture. It is (0, 0) when the picture is not the layout.
  return CutInDesktopPicture(outputs, active, pictureWidth, pictureHeight).origin;
}

PictureCut CutInDesktopPicture(const std::vector<OutputPlace>& outputs, std::size_t active, int pictureWidth,
                               int pictureHeight) {
  // An empty result is an origin of (0, 0) with num = den = 1, which is a one-to-one reading.
  if (active >= outputs.size() || pictureWidth <= 0 || pictureHeight <= 0) return {};
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  for (const OutputPlace& o : outputs) {
    const int scale = std::max(1, o.scale);
    left = std::min(left, o.x);
    top = std::min(top, o.y);
    // An output's logical size is its physical size divided by its scale, rounded up. For example,
    // 3840 at scale 2 gives 1920.
    right = std::max(right, o.x + (o.width + scale - 1) / scale);
    bottom = std::max(bottom, o.y + (o.height + scale - 1) / scale);
  }
  // These values are 64-bit, so the subtraction and the cross-multiplication below cannot overflow
  // int.
  const std::int64_t width = std::int64_t(right) - left, height = std::int64_t(bottom) - top;
  // One factor both ways, else not a picture of the layout.
  if (width <= 0 || height <= 0 || std::int64_t(pictureWidth) * height != std::int64_t(pictureHeight) * width) {
    return {};
  }
  const OutputPlace& o = outputs[active];
  // Example: in that box, output B at (1920, 0) with scale 1 gets origin x = 1920*7680/3840 =
  // 3840, and num/den = 7680/3840, which is 2 picture pixels per B pixel.
  return {{int((std::int64_t(o.x) - left) * pictureWidth / width), int((std::int64_t(o.y) - top) * pictureHeight / height)},
          pictureWidth,
          width * std::max(1, o.scale)};
}

namespace {

// One axis of PhysicalLayout: where each logical coordinate of an edge
// lands. spans: each output's start and logical length along the axis,
// with its scale.
struct Span {
  int start, length, scale;
};
// The map holds every start and end in sorted order. Each stretch between neighbouring edges is
// multiplied by the highest scale of any output covering all of it, and a gap keeps factor 1.
// Example: spans (0, 1920, scale 2) and (1920, 1920, scale 1) give edges 0→0, 1920→3840 and
// 3840→5760.
std::map<int, std::int64_t> PhysicalEdges(const std::vector<Span>& spans) {
  std::map<int, std::int64_t> edges;
  for (const Span& s : spans) {
    edges[s.start] = 0;
    edges[s.start + s.length] = 0;
  }
  std::int64_t at = 0;
  for (auto e = edges.begin(); e != edges.end(); ++e) {
    e->second = at;
    const auto next = std::next(e);
    if (next == edges.end()) break;
    int factor = 1;  // a gap between outputs keeps its logical size
    for (const Span& s : spans) {
      if (s.start <= e->first && next->first <= s.start + s.length) factor = std::max(factor, s.scale);
    }
    at += std::int64_t(next->first - e->first) * factor;
  }
  return edges;
}

}  // namespace

std::vector<Rect> PhysicalLayout(const std::vector<OutputPlace>& outputs) {
  std::vector<Span> across, down;
  for (const OutputPlace& o : outputs) {
    const int scale = std::max(1, o.scale);
    across.push_back({o.x, (o.width + scale - 1) / scale, scale});
    down.push_back({o.y, (o.height + scale - 1) / scale, scale});
  }
  const std::map<int, std::int64_t> xs = PhysicalEdges(across), ys = PhysicalEdges(down);
  std::vector<Rect> placed;
  // at() finds every o.x and o.y, because each one was inserted as a start. Sizes stay the mode's
  // physical pixels.
  for (const OutputPlace& o : outputs) placed.push_back({int(xs.at(o.x)), int(ys.at(o.y)), o.width, o.height});
  return placed;
}

}  // namespace vorneka::linuxshell
