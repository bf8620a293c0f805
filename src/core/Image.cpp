// Owning image storage; see Image.h for the pixel layout.
#include "core/Image.h"

#include <algorithm>

namespace vorneka {

Image::Image(int width, int height, Pixel fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(std::size_t(width_) * std::size_t(height_), fill) {}

void Image::Fill(Pixel p) { std::fill(pixels_.begin(), pixels_.end(), p); }

void Image::FillRect(int x, int y, int w, int h, Pixel p) {
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
  if (x0 >= x1 || y0 >= y1) return;
  for (int row = y0; row < y1; ++row) std::fill(Row(row) + x0, Row(row) + x1, p);
}

}  // namespace vorneka
