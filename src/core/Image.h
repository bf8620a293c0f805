// The one raw image type of the program. Every writer, the composition, the
// stroke surface and the software canvas share it, so pixels never need
// converting between modules.
//
// A pixel is a 32-bit value 0xAARRGGBB (in memory on little-endian machines:
// blue, green, red, alpha), the layout of a Windows 32-bit DIB and of an X11
// 24/32-bit ZPixmap. Opaque images keep alpha at 0xFF, but code that compares
// colours of opaque pictures compares the low 24 bits only (see Rgb()).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vorneka {

using Pixel = std::uint32_t;

constexpr Pixel Argb(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (Pixel(a) << 24) | (Pixel(r) << 16) | (Pixel(g) << 8) | Pixel(b);
}
constexpr Pixel Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return Argb(0xFF, r, g, b); }
constexpr std::uint8_t AlphaOf(Pixel p) { return std::uint8_t(p >> 24); }
constexpr std::uint8_t RedOf(Pixel p) { return std::uint8_t(p >> 16); }
constexpr std::uint8_t GreenOf(Pixel p) { return std::uint8_t(p >> 8); }
constexpr std::uint8_t BlueOf(Pixel p) { return std::uint8_t(p); }
constexpr Pixel ColourOf(Pixel p) { return p & 0x00FFFFFFu; }  // without alpha

// Colours the overlay and the capture rely on.
constexpr Pixel kLime = Rgb(0, 255, 0);    // the see-through key colour
constexpr Pixel kRed = Rgb(255, 0, 0);     // frame and strokes
constexpr Pixel kWhite = Rgb(255, 255, 255);
constexpr Pixel kBlack = Rgb(0, 0, 0);

// A view on pixels owned elsewhere (an Image, a shared-memory screen grab,
// a DIB section). Stride is counted in pixels, not bytes.
struct ImageView {
  Pixel* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;

  Pixel* Row(int y) const { return pixels + std::ptrdiff_t(y) * stride; }
  Pixel& At(int x, int y) const { return Row(y)[x]; }
  bool Empty() const { return width <= 0 || height <= 0; }
};

class Image {
 public:
  Image() = default;
  Image(int width, int height, Pixel fill = 0);
  // Pixels left undefined, for an image about to be written whole: a
  // screen-sized fill costs as much as the writing.
  static Image Uninitialized(int width, int height);
  // width x height pixels (stride = width) at pixels, which owner keeps
  // alive for as long as the image or a move of it holds them: a screen
  // read lands in its shared-memory segment and is used there.
  Image(int width, int height, Pixel* pixels, std::shared_ptr<void> owner);

  // Copies copy the pixels into storage of their own.
  Image(const Image& other);
  Image& operator=(const Image& other);
  Image(Image&& other) noexcept;
  Image& operator=(Image&& other) noexcept;
  ~Image() = default;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return width_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }

  Pixel* Row(int y) { return pixels_ + std::size_t(y) * std::size_t(width_); }
  const Pixel* Row(int y) const { return pixels_ + std::size_t(y) * std::size_t(width_); }
  Pixel& At(int x, int y) { return Row(y)[x]; }
  Pixel At(int x, int y) const { return Row(y)[x]; }
  Pixel* Data() { return pixels_; }
  const Pixel* Data() const { return pixels_; }

  ImageView View() { return {pixels_, width_, height_, width_}; }

  void Fill(Pixel p);
  // Fills the part of [x, x+w) x [y, y+h) that lies inside the image.
  void FillRect(int x, int y, int w, int h, Pixel p);

 private:
  std::size_t Count() const { return std::size_t(width_) * std::size_t(height_); }

  int width_ = 0;
  int height_ = 0;
  Pixel* pixels_ = nullptr;
  std::shared_ptr<void> owner_;  // what keeps pixels_ alive
};

}  // namespace vorneka
