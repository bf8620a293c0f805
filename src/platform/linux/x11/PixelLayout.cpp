// See PixelLayout.h.
#include "platform/linux/x11/PixelLayout.h"

#include <bit>

namespace vorneka::x11 {

// The shift is the count of trailing zero bits, and max is the mask shifted down; the bits form
// one run exactly when max + 1 is a power of two. For example, 0xF800 gives shift 11 and max 31.
std::optional<PixelLayout::Channel> PixelLayout::ChannelOf(unsigned long mask) {
  if (mask == 0) return std::nullopt;
  Channel c;
  c.shift = std::countr_zero(mask);
  c.max = mask >> c.shift;
  if ((c.max & (c.max + 1)) != 0 || c.max > 0xFFFF) return std::nullopt;  // not one run, or too wide
  // Rounded both ways, so that a value read back from what was written is
  // the same whenever the channel has 8 bits or more.
  c.to8.resize(c.max + 1);
  // With max 31: v 31 gives (7905 + 15) / 31 = 255, and v 16 gives 132.
  for (unsigned long v = 0; v <= c.max; ++v) c.to8[v] = std::uint8_t((v * 255 + c.max / 2) / c.max);
  c.from8.resize(256);
  // With max 31: v 255 gives (7905 + 127) / 255 = 31, which is then shifted into place.
  for (unsigned long v = 0; v < 256; ++v) c.from8[v] = std::uint32_t(((v * c.max + 127) / 255) << c.shift);
  return c;
}

std::optional<PixelLayout> PixelLayout::Of(int bitsPerPixel, unsigned long redMask, unsigned long greenMask,
                                           unsigned long blueMask, bool mostSignificantByteFirst) {
  if (bitsPerPixel < 8 || bitsPerPixel > 32 || bitsPerPixel % 8 != 0) return std::nullopt;
  // With 32 bits, shifting 1ul by 32 would overflow wherever unsigned long has 32 bits.
  const unsigned long all = bitsPerPixel == 32 ? 0xFFFFFFFFul : (1ul << bitsPerPixel) - 1;
  if ((redMask | greenMask | blueMask) & ~all) return std::nullopt;
  // Overlapping channels are refused.
  if ((redMask & greenMask) | (redMask & blueMask) | (greenMask & blueMask)) return std::nullopt;
  auto red = ChannelOf(redMask), green = ChannelOf(greenMask), blue = ChannelOf(blueMask);
  if (!red || !green || !blue) return std::nullopt;
  PixelLayout layout;
  layout.bytes_ = bitsPerPixel / 8;
  layout.msbFirst_ = mostSignificantByteFirst && layout.bytes_ > 1;
  layout.red_ = std::move(*red);
  layout.green_ = std::move(*green);
  layout.blue_ = std::move(*blue);
  // Only this layout matches a Pixel in memory, so its rows take pixels without Write.
  layout.plain_ = layout.bytes_ == 4 && !layout.msbFirst_ && std::endian::native == std::endian::little &&
                  redMask == 0xFF0000 && greenMask == 0xFF00 && blueMask == 0xFF;
  return layout;
}

// Puts the bytes together in the server's order: most significant first turns bytes 12 34 into
// 0x1234.
std::uint32_t PixelLayout::Load(const unsigned char* p) const {
  std::uint32_t v = 0;
  if (msbFirst_) {
    for (int i = 0; i < bytes_; ++i) v = (v << 8) | p[i];
  } else {
    for (int i = bytes_ - 1; i >= 0; --i) v = (v << 8) | p[i];
  }
  return v;
}

// Undoes Load, writing the lowest byte at the last place when most significant first.
void PixelLayout::Store(std::uint32_t v, unsigned char* p) const {
  if (msbFirst_) {
    for (int i = bytes_ - 1; i >= 0; --i, v >>= 8) p[i] = static_cast<unsigned char>(v);
  } else {
    for (int i = 0; i < bytes_; ++i, v >>= 8) p[i] = static_cast<unsigned char>(v);
  }
}

void PixelLayout::Read(const unsigned char* src, Pixel* dst, int count) const {
  for (int i = 0; i < count; ++i, src += bytes_) {
    const std::uint32_t v = Load(src);
    dst[i] = Rgb(red_.to8[(v >> red_.shift) & red_.max], green_.to8[(v >> green_.shift) & green_.max],
                 blue_.to8[(v >> blue_.shift) & blue_.max]);
  }
}

void PixelLayout::Write(const Pixel* src, unsigned char* dst, int count) const {
  for (int i = 0; i < count; ++i, dst += bytes_) {
    const Pixel p = src[i];
    Store(red_.from8[(p >> 16) & 0xFF] | green_.from8[(p >> 8) & 0xFF] | blue_.from8[p & 0xFF], dst);
  }
}

}  // namespace vorneka::x11
