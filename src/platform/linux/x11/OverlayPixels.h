// The X11 overlay window's per-pixel work, apart from the window: the
// frame's pixels as the window shows them (keyed for a compositing manager,
// or blended over a picture of the screen without one), written in the
// screen's pixel layout, and the rectangles that cover a frame's pixels of
// any colour but one (the window's shape, the first frame's blocks). No
// Xlib here, so it is tested without a display.
//
// A whole frame goes through these at every fade step, so the pixel loops
// are branch-free and work on red and blue together (16 bits each), which
// lets the compiler vectorise them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Geometry.h"
#include "core/Image.h"
#include "platform/linux/x11/PixelLayout.h"

namespace vorneka::x11 {

// under * (255 - alpha) / 255 + over * alpha / 255 per channel, rounded;
// the result's alpha byte is 0.
inline std::uint32_t Blend(Pixel under, Pixel over, std::uint32_t alpha) {
  // Division by 255, rounded, per 16-bit lane:
  // (x + 128 + ((x + 128) >> 8)) >> 8.
  const auto div255 = [](std::uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  };
  const std::uint32_t rest = 255 - alpha;
  const std::uint32_t rb = div255((under & 0x00FF00FFu) * rest + (over & 0x00FF00FFu) * alpha);
  const std::uint32_t g = div255(((under >> 8) & 0xFFu) * rest + ((over >> 8) & 0xFFu) * alpha);
  return rb | (g << 8);
}

// Opaque, or fully transparent for lime (the compositing manager applies
// the window's opacity to the rest).
inline std::uint32_t Keyed(Pixel p) {
  const std::uint32_t keep = (p & 0x00FFFFFFu) == (kLime & 0x00FFFFFFu) ? 0u : ~0u;
  return (p | 0xFF000000u) & keep;
}

// Where converted pixels go: row y of the window's pixels starts at
// data + y * stride, in the layout given.
struct PixelRows {
  unsigned char* data = nullptr;
  std::size_t stride = 0;
  const PixelLayout* layout = nullptr;
};

// Writes the pixels of frame inside r into out at the same place: keyed
// when under is null (a compositing manager blends them), else blended at
// alpha over under (a picture of the screen, at least r's size and place).
// scratch holds a row before it takes a layout other than the plain one.
void ConvertPixels(const Image& frame, const Image* under, std::uint8_t alpha, const Rect& r, const PixelRows& out,
                   std::vector<Pixel>& scratch);

// Writes the pixels of frame inside each block, keyed, to dst: the blocks
// one after another, each row by row. Returns how many pixels it wrote.
std::size_t PackKeyed(const Image& frame, const std::vector<Rect>& blocks, Pixel* dst);

// Calls band(rect) for rectangles covering exactly the pixels of r whose
// colour is not `colour`. Rows with the same runs form one band, so a frame
// with one clear rectangle gives a handful of rectangles, not one per row.
template <typename Band>
void BandsWithout(const Image& frame, const Rect& r, Pixel colour, Band band);

namespace detail {
// True when no pixel of the row is `colour`.
bool Without(const Pixel* row, int width, Pixel colour);
// The index of the first pixel from x on (before end) whose colour is (or,
// with `is` false, is not) `colour`; end if none.
int Find(const Pixel* row, int x, int end, Pixel colour, bool is);
}  // namespace detail

template <typename Band>
void BandsWithout(const Image& frame, const Rect& r, Pixel colour, Band band) {
  std::vector<std::pair<int, int>> rowRuns;   // [begin, end) of a row's runs
  std::vector<std::pair<int, int>> bandRuns;  // the runs of the band being gathered
  int bandTop = r.top;
  auto flush = [&](int bandBottom) {
    for (const auto& [begin, end] : bandRuns) band(Rect{begin, bandTop, end - begin, bandBottom - bandTop});
  };
  for (int y = r.top; y < r.Bottom(); ++y) {
    rowRuns.clear();
    const Pixel* row = frame.Row(y);
    if (detail::Without(row + r.left, r.width, colour)) {
      rowRuns.emplace_back(r.left, r.Right());
    } else {
      for (int x = r.left; x < r.Right();) {
        const int begin = detail::Find(row, x, r.Right(), colour, false);
        x = detail::Find(row, begin, r.Right(), colour, true);
        if (x > begin) rowRuns.emplace_back(begin, x);
      }
    }
    if (rowRuns != bandRuns) {
      flush(y);
      bandRuns.swap(rowRuns);
      bandTop = y;
    }
  }
  flush(r.Bottom());
}

}  // namespace vorneka::x11
