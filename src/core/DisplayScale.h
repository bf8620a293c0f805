// The overlay's own parts (the read-outs, the eraser marker, the hint
// picture) are given in pixels of a 96-dpi screen. On a scaled display they
// are drawn at the display's scale, so they look the same size there as
// every other program's text and marks; at 96 dpi they are unchanged.
#pragma once

#include "core/Image.h"

namespace vorneka {

constexpr int kBaseDpi = 96;  // a scale of 100 %

// length (pixels at 96 dpi) at dpi (> 0): length * dpi / 96 rounded to the
// nearest whole pixel, halves away from zero, as Windows' MulDiv rounds
// (the dialogs' layouts are scaled that way too). 11 -> 17 and 1 -> 2 at
// 144 dpi; 20 -> 25 at 120.
int ScaledLength(int length, int dpi);

// picture (straight alpha) resampled to ScaledLength of its width and of
// its height: a Catmull-Rom filter (widened to cover every source pixel
// when shrinking) on alpha-premultiplied values, so the colour of a
// see-through pixel never bleeds into its neighbours and edges stay sharp.
// At 96 dpi an exact copy.
Image ScaledPicture(const Image& picture, int dpi);

}  // namespace vorneka
