// Composition and 24-bit conversion in one pass over each row; see
// Composition.h. Reading the screen and the overlay is the pass's real cost,
// so the packing must keep up with memory: the portable version writes 4
// pixels as three 32-bit words; where the processor has SSSE3 one byte
// shuffle packs 4 pixels at a time (GCC/Clang vector extensions, chosen at
// run time, so the program still runs on a processor without it).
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

using Pixels4 = std::uint32_t __attribute__((vector_size(16)));
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));

// As ConvertSpan, 4 pixels per step: a select for the key colour and one
// shuffle that drops the alpha bytes (and swaps red and blue for RGB).
template <RowOrder kOrder, bool kOverlay>
__attribute__((target("ssse3"))) void ConvertSpanSsse3(const Pixel* screen, const Pixel* over, int n,
                                                       std::uint8_t* out) {
  constexpr Pixels4 kKeys = {kKey, kKey, kKey, kKey};
  constexpr Pixels4 kColour = {0xFFFFFFu, 0xFFFFFFu, 0xFFFFFFu, 0xFFFFFFu};
  int x = 0;
  // Each step stores 16 bytes of which 12 are its own; the other 4 are
  // overwritten by the next step, so stop while 4 more pixels remain.
  for (; x + 8 <= n; x += 4, out += 12) {
    Pixels4 v;
    std::memcpy(&v, screen + x, sizeof v);
    if constexpr (kOverlay) {
      Pixels4 o;
      std::memcpy(&o, over + x, sizeof o);
      const Pixels4 seeThrough = (Pixels4)((o & kColour) == kKeys);
      v = (v & seeThrough) | (o & ~seeThrough);
    }
    const Bytes16 bytes = (Bytes16)v;
    Bytes16 packed;
    if constexpr (kOrder == RowOrder::kRgb) {
      packed = __builtin_shufflevector(bytes, bytes, 2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, 3, 7, 11, 15);
    } else {
      packed = __builtin_shufflevector(bytes, bytes, 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 3, 7, 11, 15);
    }
    std::memcpy(out, &packed, sizeof packed);
  }
  ConvertSpan<kOrder, kOverlay>(screen + x, kOverlay ? over + x : nullptr, n - x, out);
}

// Columns [0, result) of row y have an overlay pixel over them.
int OverlaidWidth(const Composition& picture, int y) {
  const ImageView& o = picture.overlay;
  if (o.pixels == nullptr || y >= o.height) return 0;
  return std::clamp(o.width, 0, picture.Width());
}

template <RowOrder kOrder>
void ComposeRow(const Composition& picture, int y, RowPacking packing, std::uint8_t* out) {
  const Pixel* screen = picture.screen.Row(y);
  const int width = picture.Width();
  const int overlaid = OverlaidWidth(picture, y);
  std::uint8_t* rest = out + std::ptrdiff_t(overlaid) * 3;
  if (packing == RowPacking::kSsse3) {
    if (overlaid > 0) ConvertSpanSsse3<kOrder, true>(screen, picture.overlay.Row(y), overlaid, out);
    ConvertSpanSsse3<kOrder, false>(screen + overlaid, nullptr, width - overlaid, rest);
  } else {
    if (overlaid > 0) ConvertSpan<kOrder, true>(screen, picture.overlay.Row(y), overlaid, out);
    ConvertSpan<kOrder, false>(screen + overlaid, nullptr, width - overlaid, rest);
  }
}

}  // namespace

RowPacking FastestRowPacking() {
  static const RowPacking fastest = __builtin_cpu_supports("ssse3") ? RowPacking::kSsse3 : RowPacking::kPortable;
  return fastest;
}

void ComposeRow24(const Composition& picture, int y, RowOrder order, std::uint8_t* out) {
  ComposeRow24(picture, y, order, FastestRowPacking(), out);
}

void ComposeRow24(const Composition& picture, int y, RowOrder order, RowPacking packing, std::uint8_t* out) {
  if (order == RowOrder::kRgb) {
    ComposeRow<RowOrder::kRgb>(picture, y, packing, out);
  } else {
    ComposeRow<RowOrder::kBgr>(picture, y, packing, out);
  }
}

void ComposeInPlace(const Composition& picture) {
  picture.AwaitRows(picture.Height());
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
