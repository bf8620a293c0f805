// The overlay's parts at the display's scale: the rounding of a length,
// and the hint picture resampled without bleeding or wrapping colours.
#include <gtest/gtest.h>

#include "core/DisplayScale.h"

namespace vorneka {
namespace {

struct LengthCase {
  int length, dpi, expected;
};

TEST(DisplayScale, LengthsRoundToTheNearestPixelWithHalvesAwayFromZero) {
  const LengthCase cases[] = {
      {11, 96, 11},   {21, 96, 21},   {587, 96, 587}, {0, 144, 0},      // 100 %: unchanged
      {11, 144, 17},  {1, 144, 2},    {21, 144, 32},  {4, 144, 6},      // 16.5, 1.5, 31.5 round up
      {587, 144, 881}, {293, 144, 440}, {20, 144, 30}, {11, 192, 22},   // 150 % and 200 %
      {20, 120, 25},  {11, 120, 14},  {1, 120, 1},    {293, 120, 366},  // 125 %: 13.75, 1.25, 366.25
      {5, 72, 4},     {1, 72, 1},     {-11, 144, -17}, {-1, 144, -2},   // below 100 %; negatives mirror
  };
  for (const LengthCase& c : cases)
    EXPECT_EQ(ScaledLength(c.length, c.dpi), c.expected) << c.length << " at " << c.dpi << " dpi";
}

Image Pattern(int w, int h) {
  Image picture(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) picture.At(x, y) = Argb(std::uint8_t(x * 37 + y), std::uint8_t(x * 11), 7, std::uint8_t(y * 13));
  return picture;
}

TEST(DisplayScale, PictureAt96DpiIsAnExactCopy) {
  const Image picture = Pattern(9, 5);
  const Image scaled = ScaledPicture(picture, 96);
  ASSERT_EQ(scaled.Width(), 9);
  ASSERT_EQ(scaled.Height(), 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 9; ++x) EXPECT_EQ(scaled.At(x, y), picture.At(x, y)) << x << ", " << y;
}

struct SizeCase {
  int dpi, width, height, scaledWidth, scaledHeight;
};

TEST(DisplayScale, PictureTakesTheScaledSizeAndAPlainColourStaysExact) {
  const Pixel colour = Argb(200, 30, 60, 90);
  const SizeCase cases[] = {{144, 5, 3, 8, 5}, {192, 4, 4, 8, 8}, {120, 17, 9, 21, 11}, {72, 6, 6, 5, 5}, {288, 1, 1, 3, 3}};
  for (const SizeCase& c : cases) {
    const Image scaled = ScaledPicture(Image(c.width, c.height, colour), c.dpi);
    ASSERT_EQ(scaled.Width(), c.scaledWidth) << c.dpi;
    ASSERT_EQ(scaled.Height(), c.scaledHeight) << c.dpi;
    int wrong = 0;
    for (int y = 0; y < scaled.Height(); ++y)
      for (int x = 0; x < scaled.Width(); ++x) wrong += scaled.At(x, y) != colour;
    EXPECT_EQ(wrong, 0) << c.dpi << " dpi";
  }
}

// Left half opaque red, right half see-through with a green nobody sees:
// the green must not tint the edge (it would, filtered without alpha).
TEST(DisplayScale, TheColourOfASeeThroughPixelDoesNotBleed) {
  Image picture(8, 4, Argb(0, 0, 255, 0));
  picture.FillRect(0, 0, 4, 4, Argb(255, 255, 0, 0));
  for (int dpi : {120, 144, 192}) {
    const Image scaled = ScaledPicture(picture, dpi);
    bool sawEdge = false;
    for (int y = 0; y < scaled.Height(); ++y) {
      for (int x = 0; x < scaled.Width(); ++x) {
        const Pixel p = scaled.At(x, y);
        if (AlphaOf(p) == 0) continue;
        EXPECT_EQ(ColourOf(p), ColourOf(kRed)) << x << ", " << y << " at " << dpi << " dpi";
        sawEdge |= AlphaOf(p) < 255;
      }
    }
    EXPECT_TRUE(sawEdge) << "no soft edge at " << dpi << " dpi";
  }
}

// A black-to-white step: the cubic's ringing is clamped, never wrapped, so
// the row rises from pure black to pure white and never falls.
TEST(DisplayScale, ASharpEdgeNeitherWrapsNorRings) {
  Image picture(8, 2, kWhite);
  picture.FillRect(0, 0, 4, 2, kBlack);
  for (int dpi : {144, 192, 288}) {
    const Image scaled = ScaledPicture(picture, dpi);
    const int w = scaled.Width();
    EXPECT_EQ(scaled.At(0, 0), kBlack) << dpi;
    EXPECT_EQ(scaled.At(w - 1, 0), kWhite) << dpi;
    for (int x = 1; x < w; ++x) {
      EXPECT_EQ(AlphaOf(scaled.At(x, 0)), 255) << x << " at " << dpi;
      EXPECT_GE(RedOf(scaled.At(x, 0)), RedOf(scaled.At(x - 1, 0))) << x << " at " << dpi;
    }
  }
}

}  // namespace
}  // namespace vorneka
