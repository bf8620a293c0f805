// The known picture the end-to-end tests put on the screen: every pixel's
// colour follows from its position, so a captured region can be checked
// pixel for pixel. Red and green step by one from pixel to pixel (a region
// one pixel off is caught) in rising and falling ramps, without the jumps
// that JPEG's 4:2:0 sampling would blur; every channel stays below 100, so
// the overlay's white lines and red frame stand out from the dimmed
// pattern at a glance. Each band of 1920 columns has a blue of its own, so
// that a second monitor beside a 1920-wide one shows other pixels than the
// first at the same place within it.
#pragma once

#include "core/Image.h"

namespace vorneka::e2e {

// 0, 1, ... 63, 63, 62, ... 0, 0, 1, ...
inline int Ramp(int v) { return v % 128 < 64 ? v % 128 : 127 - v % 128; }

inline Pixel PatternAt(int x, int y) {
  return Rgb(std::uint8_t(20 + Ramp(x)), std::uint8_t(20 + Ramp(y)), x < 1920 ? 60 : 90);
}

}  // namespace vorneka::e2e
