// The pen's raster: the shape of a 4-pixel round stroke, clipping to the
// surface, the area reported as changed, and the wipe.
#include "core/StrokeSurface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorneka {
namespace {

std::vector<std::string> Rows(const StrokeSurface& s) {
  std::vector<std::string> rows;
  for (int y = 0; y < s.Height(); ++y) {
    std::string row;
    for (int x = 0; x < s.Width(); ++x) row += s.Pixels().At(x, y) == kRed ? 'X' : s.Pixels().At(x, y) ? '?' : '.';
    rows.push_back(row);
  }
  return rows;
}

TEST(StrokeSurface, APointIsARound4PixelDot) {
  StrokeSurface s;
  s.Resize(8, 8);
  // A point of width 4 colours the pixels whose centres lie within 2 of (4, 4). The corner pixel
  // (2, 2) has its centre at (2.5, 2.5), about 2.12 away, so it stays blank. Pixel (3, 2), centre
  // (3.5, 2.5), is about 1.58 away and is drawn. The returned rectangle spans x and y 2..5.
  EXPECT_EQ(s.DrawLine({4, 4}, {4, 4}, kRed, 4), (Rect{2, 2, 4, 4}));
  EXPECT_EQ(Rows(s), (std::vector<std::string>{"........", "........", "...XX...", "..XXXX..", "..XXXX..",
                                               "...XX...", "........", "........"}));
}

TEST(StrokeSurface, AHorizontalLineIs4RowsWithRoundEnds) {
  StrokeSurface s;
  s.Resize(12, 9);
  // The segment is (2, 5) to (8, 5), so rows 3..6 are drawn. In rows 4 and 5 the round ends reach
  // x 0 and 9. Rows 3 and 6 lie 1.5 off the line, so the ends reach only x 1 and 8: pixel (0, 3)
  // is about 2.12 from the end point (2, 5).
  s.DrawLine({2, 5}, {8, 5}, kRed, 4);
  EXPECT_EQ(Rows(s), (std::vector<std::string>{"............", "............", "............",
                                               ".XXXXXXXX...", "XXXXXXXXXX..", "XXXXXXXXXX..",
                                               ".XXXXXXXX...", "............", "............"}));
}

// The plain definition, pixel by pixel over the whole surface: the centre
// of pixel (x, y) within width / 2 of the segment between the points'
// top-left corners. Doubled coordinates keep it in integers.
bool Covered(Point a, Point b, int width, int x, int y) {
  // Doubling turns the pixel centre x + 0.5 into the odd 2x + 1 and the radius width / 2 into
  // width. The test then compares the squared distance with width squared.
  const double ax = 2.0 * a.x, ay = 2.0 * a.y, bx = 2.0 * b.x, by = 2.0 * b.y;
  const double cx = 2.0 * x + 1, cy = 2.0 * y + 1;
  const double dx = bx - ax, dy = by - ay, dd = dx * dx + dy * dy;
  // t is where the centre projects onto the segment, as a fraction of its length. A zero-length
  // segment, a single point, takes t = 0, the point itself.
  double t = dd == 0 ? 0 : ((cx - ax) * dx + (cy - ay) * dy) / dd;
  // Clamping t to 0..1 measures centres beyond either end from that end point, which gives the
  // round caps.
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  const double ex = cx - (ax + t * dx), ey = cy - (ay + t * dy);
  // The 1e-9 lets a centre exactly on the boundary count in spite of rounding.
  return ex * ex + ey * ey <= double(width) * width + 1e-9;
}

TEST(StrokeSurface, EverySegmentCoversExactlyThePixelsWithinHalfThePenWidth) {
  struct Case {
    Point a, b;
    int width;
  };
  // The cases cover both directions of one segment, a steep line, and lines that run partly off
  // the surface. Others lie wholly right of the 64-pixel width, use odd widths 7 and 1, or are a
  // lone point of width 9.
  const Case cases[] = {{{3, 3}, {60, 17}, 4},   {{60, 17}, {3, 3}, 4},   {{10, 40}, {11, 2}, 4},
                        {{-20, -5}, {30, 25}, 4}, {{5, 5}, {45, 45}, 4},  {{0, 0}, {63, 47}, 4},
                        {{70, 10}, {70, 30}, 4},  {{-9, 20}, {80, 21}, 4}, {{20, 20}, {37, 29}, 7},
                        {{20, 20}, {21, 21}, 1},  {{32, 24}, {32, 24}, 9}};
  for (const Case& c : cases) {
    StrokeSurface s;
    s.Resize(64, 48);
    const Rect changed = s.DrawLine(c.a, c.b, kRed, c.width);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        const bool expected = Covered(c.a, c.b, c.width, x, y);
        ASSERT_EQ(s.Pixels().At(x, y) == kRed, expected)
            << "(" << c.a.x << "," << c.a.y << ")-(" << c.b.x << "," << c.b.y << ") at " << x << "," << y;
        if (expected) {
          // The changed rectangle may be larger than what was drawn, but it must hold every drawn
          // pixel.
          ASSERT_TRUE(changed.Contains({x, y})) << x << "," << y;
        }
      }
  }
}

TEST(StrokeSurface, ASegmentOutsideTheSurfaceChangesNothing) {
  StrokeSurface s;
  s.Resize(20, 20);
  EXPECT_TRUE(s.DrawLine({30, -10}, {60, 5}, kRed, 4).Empty());
  // These coordinates are far enough out that their squares exceed the 32-bit int range.
  EXPECT_TRUE(s.DrawLine({-100000000, 5}, {-90000000, 5}, kRed, 4).Empty());
  StrokeSurface empty;
  // A surface never resized has no pixels and reports nothing changed.
  EXPECT_TRUE(empty.DrawLine({0, 0}, {5, 5}, kRed, 4).Empty());
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(s.Pixels().At(x, y), 0u);
}

TEST(StrokeSurface, WipeClearsOnlyTheAreaAndResizeClearsAll) {
  StrokeSurface s;
  s.Resize(10, 6);
  s.DrawLine({0, 3}, {10, 3}, kRed, 4);
  // The wipe covers columns 3..6 and rows 0..9, reaching past the 6 rows. The line at y = 3 covers
  // rows 1..4, and outside the wiped columns it stays.
  s.Wipe({3, 0, 4, 10});
  EXPECT_EQ(Rows(s), (std::vector<std::string>{"..........", "XXX....XXX", "XXX....XXX", "XXX....XXX",
                                               "XXX....XXX", ".........."}));
  // Resizing to the same size still clears every pixel.
  s.Resize(10, 6);
  EXPECT_EQ(Rows(s)[3], "..........");
}

}  // namespace
}  // namespace vorneka
