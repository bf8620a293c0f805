// See OverlayPixels.h.
#include "platform/linux/x11/OverlayPixels.h"

namespace vorneka::x11 {

void ConvertPixels(const Image& frame, const Image* under, std::uint8_t alphaByte, const Rect& r, const PixelRows& out,
                   std::vector<Pixel>& scratch) {
  // Bounds and rows in locals and restrict-qualified, so that the compiler
  // knows the writes touch neither and vectorises the inner loops.
  const std::uint32_t alpha = alphaByte;
  const int left = r.left, width = r.width;
  const PixelLayout& layout = *out.layout;
  // A screen of another depth (16 or 30 bits) gets the converted row in its
  // own layout; the ARGB visual of compositing is always plain.
  const bool plain = layout.Plain();
  if (!plain) scratch.resize(std::size_t(width));
  const std::size_t bytesPerPixel = std::size_t(layout.BytesPerPixel());
  for (int y = r.top; y < r.Bottom(); ++y) {
    unsigned char* row = out.data + std::size_t(y) * out.stride + std::size_t(left) * bytesPerPixel;
    const Pixel* __restrict src = frame.Row(y) + left;
    Pixel* __restrict dst = plain ? reinterpret_cast<Pixel*>(row) : scratch.data();
    if (under == nullptr) {
      for (int x = 0; x < width; ++x) dst[x] = Keyed(src[x]);
    } else {
      const Pixel* __restrict below = under->Row(y) + left;
      for (int x = 0; x < width; ++x) dst[x] = Blend(below[x], src[x], alpha);
    }
    if (!plain) layout.Write(scratch.data(), row, width);
  }
}

std::size_t PackKeyed(const Image& frame, const std::vector<Rect>& blocks, Pixel* out) {
  std::size_t written = 0;
  for (const Rect& block : blocks) {
    Pixel* __restrict dst = out + written;
    for (int y = block.top; y < block.Bottom(); ++y, dst += block.width) {
      const Pixel* __restrict src = frame.Row(y) + block.left;
      for (int x = 0; x < block.width; ++x) dst[x] = Keyed(src[x]);
    }
    written += std::size_t(block.width) * std::size_t(block.height);
  }
  return written;
}

namespace detail {

bool Without(const Pixel* __restrict row, int width, Pixel colour) {
  // A branch-free pass, which the compiler vectorises.
  std::uint32_t found = 0;
  for (int x = 0; x < width; ++x) found |= ColourOf(row[x]) == colour ? 1u : 0u;
  return found == 0;
}

int Find(const Pixel* __restrict row, int x, int end, Pixel colour, bool is) {
  // Eight pixels at a time while none of them stops the search.
  for (; x + 8 <= end; x += 8) {
    std::uint32_t stop = 0;
    for (int i = 0; i < 8; ++i) stop |= (ColourOf(row[x + i]) == colour) == is ? 1u : 0u;
    if (stop != 0) break;
  }
  while (x < end && (ColourOf(row[x]) == colour) != is) ++x;
  return x;
}

}  // namespace detail
}  // namespace vorneka::x11
