// The test's own reading of a TrueColor visual's masks, so that the pattern
// goes on screens 16 or 30 bits deep and the pixels read back are 8-bit RGB:
// each channel scaled to and from its mask's range.
#pragma once

#include <X11/Xlib.h>

#include <bit>

#include "core/Image.h"

namespace vorneka::e2e {

inline unsigned long ChannelToScreen(unsigned long mask, unsigned value8) {
  const int shift = std::countr_zero(mask);
  const unsigned long max = mask >> shift;
  return ((value8 * max + 127) / 255) << shift;
}

inline unsigned ChannelFromScreen(unsigned long mask, unsigned long pixel) {
  const int shift = std::countr_zero(mask);
  const unsigned long max = mask >> shift;
  return unsigned((((pixel & mask) >> shift) * 255 + max / 2) / max);
}

inline unsigned long ToScreen(const Visual* visual, Pixel p) {
  return ChannelToScreen(visual->red_mask, (p >> 16) & 0xFF) | ChannelToScreen(visual->green_mask, (p >> 8) & 0xFF) |
         ChannelToScreen(visual->blue_mask, p & 0xFF);
}

inline Pixel FromScreen(const Visual* visual, unsigned long pixel) {
  return Rgb(std::uint8_t(ChannelFromScreen(visual->red_mask, pixel)),
             std::uint8_t(ChannelFromScreen(visual->green_mask, pixel)),
             std::uint8_t(ChannelFromScreen(visual->blue_mask, pixel)));
}

}  // namespace vorneka::e2e
