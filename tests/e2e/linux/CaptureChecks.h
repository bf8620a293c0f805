// What a capture of drag (100, 100) -> (300, 200) with strokes through
// (150, 120) and (250, 180) must hold, on either display: the 199 x 99
// inside of the red frame, the wallpaper's pattern with the strokes over it
// in pure red (exactly, for BMP files and the clipboard), or close to it
// and clearly red (JPEG at quality 100 with 4:2:0 sampling).
#pragma once

#include <filesystem>
#include <vector>

#include "core/Geometry.h"
#include "core/Image.h"

namespace vorneka::e2e {

// The pen draws from where the cursor stood when Shift went down (the
// release point) through the two points.
inline const std::vector<Point> kStrokePath{{300, 200}, {150, 120}, {250, 180}};
inline const std::vector<Point> kStrokePoints{{150, 120}, {250, 180}};

// Expectations (gtest) on a decoded picture; what names it in messages.
void ExpectExactCapture(const Image& picture, const char* what);
void ExpectJpegCapture(const Image& picture);
// The file decoded as JPEG (libjpeg) or BMP (the byte-exact reader).
void ExpectCaptureFile(const std::filesystem::path& file, bool jpeg);

}  // namespace vorneka::e2e
