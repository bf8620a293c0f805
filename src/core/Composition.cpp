// Composition and 24-bit conversion in one pass over each row; see
// Composition.h. The packing below writes 4 pixels as three 32-bit words,
// which is what keeps this pass small next to the JPEG encoder.
#include "core/Composition.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vorneka {

static_assert(std::endian::native == std::endian::little,
              "the row packing stores 32-bit words in little-endian byte order");

namespace {

constexpr Pixel kKey = ColourOf(kLime);

inline Pixel Pick(Pixel screen, Pixel over) { return ColourOf(over) != kKey ? over : screen; }

// The pixel's three colour bytes in the low 24 bits, in file order when
// stored little-endian.
template <RowOrder kOrder>
inline std::uint32_t Packed(Pixel p) {
  if constexpr (kOrder == RowOrder::kBgr) {
    return p & 0x00FFFFFFu;
  } else {
    return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
  }
}

inline void Store(std::uint8_t* out, std::uint32_t word) { std::memcpy(out, &word, sizeof word); }

// n pixels from screen (with over laid on them when kOverlay) into out.
template <RowOrder kOrder, bool kOverlay>
void ConvertSpan(const Pixel* screen, const Pixel* over, int n, std::uint8_t* out) {
  auto at = [&](int x) { return kOverlay ? Pick(screen[x], over[x]) : screen[x]; };
  int x = 0;
  for (; x + 4 <= n; x += 4, out += 12) {
    const std::uint32_t q0 = Packed<kOrder>(at(x));
    const std::uint32_t q1 = Packed<kOrder>(at(x + 1));
    const std::uint32_t q2 = Packed<kOrder>(at(x + 2));
    const std::uint32_t q3 = Packed<kOrder>(at(x + 3));
    Store(out, q0 | (q1 << 24));
    Store(out + 4, (q1 >> 8) | (q2 << 16));
    Store(out + 8, (q2 >> 16) | (q3 << 8));
  }
  for (; x < n; ++x, out += 3) {
    const std::uint32_t q = Packed<kOrder>(at(x));
    out[0] = std::uint8_t(q);
    out[1] = std::uint8_t(q >> 8);
    out[2] = std::uint8_t(q >> 16);
  }
}

// Columns [0, result) of row y have an overlay pixel over them.
int OverlaidWidth(const Composition& picture, int y) {
  const ImageView& o = picture.overlay;
  if (o.pixels == nullptr || y >= o.height) return 0;
  return std::clamp(o.width, 0, picture.Width());
}

template <RowOrder kOrder>
void ComposeRow(const Composition& picture, int y, std::uint8_t* out) {
  const Pixel* screen = picture.screen.Row(y);
  const int width = picture.Width();
  const int overlaid = OverlaidWidth(picture, y);
  if (overlaid > 0) ConvertSpan<kOrder, true>(screen, picture.overlay.Row(y), overlaid, out);
  ConvertSpan<kOrder, false>(screen + overlaid, nullptr, width - overlaid, out + std::ptrdiff_t(overlaid) * 3);
}

}  // namespace

void ComposeRow24(const Composition& picture, int y, RowOrder order, std::uint8_t* out) {
  if (order == RowOrder::kRgb) {
    ComposeRow<RowOrder::kRgb>(picture, y, out);
  } else {
    ComposeRow<RowOrder::kBgr>(picture, y, out);
  }
}

void ComposeInPlace(const Composition& picture) {
  const int rows = std::min(picture.Height(), std::max(picture.overlay.height, 0));
  for (int y = 0; y < rows; ++y) {
    Pixel* screen = picture.screen.Row(y);
    const Pixel* over = picture.overlay.Row(y);
    const int overlaid = OverlaidWidth(picture, y);
    for (int x = 0; x < overlaid; ++x) {
      if (ColourOf(over[x]) != kKey) screen[x] = over[x] | 0xFF000000u;
    }
  }
}

}  // namespace vorneka
