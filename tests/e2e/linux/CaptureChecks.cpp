// See CaptureChecks.h.
#include "e2e/linux/CaptureChecks.h"

#include <gtest/gtest.h>

#include <cmath>

#include "e2e/linux/Pattern.h"
#include "e2e/linux/PictureFiles.h"
#include "fakes/BmpReader.h"

namespace vorneka::e2e {
namespace {

// Distance from p to the segment a-b.
double DistanceToSegment(Point p, Point a, Point b) {
  // The projection parameter t places p's foot on the line a-b (0 at a, 1 at b); a zero-length
  // segment takes t = 0, so the distance is then just to a.
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2;
  // Clamping keeps the foot on the segment: for a = (0, 0), b = (10, 0), p = (15, 0), t is 1.5,
  // clamped to 1, giving distance 5.
  t = std::fmax(0, std::fmin(1, t));
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// kStrokePath's three points give two segments, each checked in turn; true at the first within
// margin.
bool NearStroke(Point screen, double margin) {
  for (std::size_t i = 1; i < kStrokePath.size(); ++i) {
    if (DistanceToSegment(screen, kStrokePath[i - 1], kStrokePath[i]) <= margin) return true;
  }
  return false;
}

}  // namespace

void ExpectExactCapture(const Image& picture, const char* what) {
  ASSERT_EQ(picture.Width(), 199) << what;
  ASSERT_EQ(picture.Height(), 99) << what;
  int red = 0;
  for (int y = 0; y < 99; ++y) {
    for (int x = 0; x < 199; ++x) {
      const Point screen{101 + x, 101 + y};
      const Pixel p = ColourOf(picture.At(x, y));
      if (p == ColourOf(kRed)) {
        ++red;
        ASSERT_TRUE(NearStroke(screen, 3.5)) << what << ": red away from the strokes at " << x << "," << y;
      } else {
        ASSERT_EQ(p, ColourOf(PatternAt(screen.x, screen.y))) << what << " at " << x << "," << y;
        ASSERT_FALSE(NearStroke(screen, 1.0)) << what << ": no stroke at " << x << "," << y;
      }
    }
  }
  // More than 400 red pixels shows the strokes were actually drawn, not merely absent.
  EXPECT_GT(red, 400) << what;
}

void ExpectJpegCapture(const Image& picture) {
  ASSERT_EQ(picture.Width(), 199);
  ASSERT_EQ(picture.Height(), 99);
  // Close to the pattern away from the strokes, clearly red on them (the
  // sampling blurs a 4-pixel line's colour, but red stays 90 above green
  // and blue, which the pattern's pixels never are).
  for (int y = 0; y < 99; ++y) {
    for (int x = 0; x < 199; ++x) {
      const Point screen{101 + x, 101 + y};
      const Pixel p = picture.At(x, y);
      if (NearStroke(screen, 1.0)) {
        EXPECT_TRUE(RedOf(p) >= GreenOf(p) + 90 && RedOf(p) >= BlueOf(p) + 90) << x << "," << y << " " << std::hex << p;
      } else if (!NearStroke(screen, 8.0)) {
        const Pixel want = PatternAt(screen.x, screen.y);
        EXPECT_NEAR(RedOf(p), RedOf(want), 12) << x << "," << y;
        EXPECT_NEAR(GreenOf(p), GreenOf(want), 12) << x << "," << y;
        EXPECT_NEAR(BlueOf(p), BlueOf(want), 12) << x << "," << y;
      }
    }
  }
}

void ExpectCaptureFile(const std::filesystem::path& file, bool jpeg) {
  const auto bytes = ReadBytes(file);
  if (jpeg) {
    const auto picture = DecodeJpeg(bytes);
    ASSERT_TRUE(picture.has_value());
    ExpectJpegCapture(*picture);
  } else {
    const auto bmp = ReadBmp(bytes);
    ASSERT_TRUE(bmp.has_value());
    ExpectExactCapture(bmp->pixels, "file");
  }
}

}  // namespace vorneka::e2e
