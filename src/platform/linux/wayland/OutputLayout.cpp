// See OutputLayout.h.
#include "platform/linux/wayland/OutputLayout.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace vorneka::linuxshell {

Point OriginInDesktopPicture(const std::vector<OutputPlace>& outputs, std::size_t active, int pictureWidth,
                             int pictureHeight) {
  if (active >= outputs.size() || pictureWidth <= 0 || pictureHeight <= 0) return {0, 0};
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  for (const OutputPlace& o : outputs) {
    const int scale = std::max(1, o.scale);
    left = std::min(left, o.x);
    top = std::min(top, o.y);
    right = std::max(right, o.x + (o.width + scale - 1) / scale);
    bottom = std::max(bottom, o.y + (o.height + scale - 1) / scale);
  }
  const std::int64_t width = std::int64_t(right) - left, height = std::int64_t(bottom) - top;
  // One factor both ways, else not a picture of the layout.
  if (width <= 0 || height <= 0 || std::int64_t(pictureWidth) * height != std::int64_t(pictureHeight) * width) {
    return {0, 0};
  }
  const OutputPlace& o = outputs[active];
  return {int((std::int64_t(o.x) - left) * pictureWidth / width), int((std::int64_t(o.y) - top) * pictureHeight / height)};
}

}  // namespace vorneka::linuxshell
