// What the overlay looks like on the pattern (Pattern.h), pixel by pixel:
// the tests wait for these looks to learn that the program has handled an
// input. The overlay lays its pixels at opacity 150 of 255 over the screen,
// so the dimmed pattern stays below 145 in every channel while a white line
// or a red frame or stroke rises above it.
#pragma once

#include <cstdlib>

#include "core/Image.h"
#include "e2e/linux/Pattern.h"

namespace vorneka::e2e {

inline int Over(int overlay, int screen) { return (overlay * 150 + screen * 105 + 127) / 255; }

// The pattern at (x, y) under the grey overlay (RGB 171, 171, 171); a
// compositing manager may round one or two steps differently, a screen of
// fewer bits a channel by more (a tolerance of its own).
inline bool Dimmed(Pixel shown, int x, int y, int tolerance = 3) {
  const Pixel p = PatternAt(x, y);
  return std::abs(RedOf(shown) - Over(171, RedOf(p))) <= tolerance &&
         std::abs(GreenOf(shown) - Over(171, GreenOf(p))) <= tolerance &&
         std::abs(BlueOf(shown) - Over(171, BlueOf(p))) <= tolerance;
}

// The pattern itself: nothing of the overlay over (x, y). Exact, but for a
// screen of fewer bits a channel (a tolerance of its own).
inline bool Clear(Pixel shown, int x, int y, int tolerance = 0) {
  const Pixel p = PatternAt(x, y);
  return std::abs(RedOf(shown) - RedOf(p)) <= tolerance && std::abs(GreenOf(shown) - GreenOf(p)) <= tolerance &&
         std::abs(BlueOf(shown) - BlueOf(p)) <= tolerance;
}

// A white guide line through the dimmed pattern.
inline bool Whitish(Pixel shown) { return RedOf(shown) >= 145 && GreenOf(shown) >= 145 && BlueOf(shown) >= 145; }

// The red frame or a red stroke through the overlay.
inline bool Reddish(Pixel shown) { return RedOf(shown) >= 145 && GreenOf(shown) < 60 && BlueOf(shown) < 60; }

}  // namespace vorneka::e2e
