// Owning image storage; see Image.h for the pixel layout.
#include "core/Image.h"

#include <algorithm>
#include <utility>

namespace vorneka {

// Negative sizes clamp to zero, and an empty image gets no storage, so pixels_ stays null. The
// shared_ptr<Pixel[]> frees its array with delete[], and owner_ keeps that array alive while
// pixels_ points into it.
Image Image::Uninitialized(int width, int height) {
  Image image;
  image.width_ = std::max(width, 0);
  image.height_ = std::max(height, 0);
  if (image.Count() != 0) {
    std::shared_ptr<Pixel[]> storage(new Pixel[image.Count()]);  // default-initialised: untouched
    image.pixels_ = storage.get();
    image.owner_ = std::move(storage);
  }
  return image;
}

// This delegates to Uninitialized and then writes every pixel, so the default fill of 0 gives
// transparent black.
Image::Image(int width, int height, Pixel fill) : Image(Uninitialized(width, height)) { Fill(fill); }

Image::Image(int width, int height, Pixel* pixels, std::shared_ptr<void> owner)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(pixels), owner_(std::move(owner)) {}

// The copy always gets fresh storage of its own, even when other only borrows an external buffer,
// so the copy can outlive that buffer's owner.
Image::Image(const Image& other) : Image(Uninitialized(other.width_, other.height_)) {
  std::copy(other.pixels_, other.pixels_ + other.Count(), pixels_);
}

// The copy is built as a temporary first and then moved in, so *this stays unchanged if the
// allocation throws.
Image& Image::operator=(const Image& other) {
  if (this != &other) *this = Image(other);
  return *this;
}

// The source is left 0 x 0 with null pixels, so it never points at storage it no longer keeps
// alive.
Image::Image(Image&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      pixels_(std::exchange(other.pixels_, nullptr)),
      owner_(std::move(other.owner_)) {}

Image& Image::operator=(Image&& other) noexcept {
  if (this != &other) {
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    pixels_ = std::exchange(other.pixels_, nullptr);
    owner_ = std::move(other.owner_);
  }
  return *this;
}

void Image::Fill(Pixel p) { std::fill(pixels_, pixels_ + Count(), p); }

// Fills only the part inside the image. For example, x = -3 and w = 10 on a 5-wide image fill
// columns 0..4, because x1 = min(7, 5). A zero or negative w leaves x0 >= x1, so nothing is
// filled.
void Image::FillRect(int x, int y, int w, int h, Pixel p) {
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
  if (x0 >= x1 || y0 >= y1) return;
  for (int row = y0; row < y1; ++row) std::fill(Row(row) + x0, Row(row) + x1, p);
}

}  // namespace vorneka
