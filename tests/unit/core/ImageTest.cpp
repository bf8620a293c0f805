/*
 * Checks two edge cases of Image: FillRect clips a rectangle that hangs off the image, and a
 * negative size yields an empty image of width 0.
 */
#include "core/Image.h"

#include <gtest/gtest.h>

namespace vorneka {
namespace {

TEST(Image, FillRectIsClippedToTheImage) {
  Image img(4, 3, kBlack);
  // The rectangle spans x from -2 to 2 and y from 1 to 11, so it is cut to columns 0–1 and rows
  // 1–2 of the 4×3 image, the R marks below.
  img.FillRect(-2, 1, 4, 10, kRed);
  const char* expected[] = {"....", "RR..", "RR.."};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(img.At(x, y), expected[y][x] == 'R' ? kRed : kBlack) << x << "," << y;
}

TEST(Image, NegativeSizeIsEmpty) {
  Image img(-3, 5);
  EXPECT_TRUE(img.Empty());
  EXPECT_EQ(img.Width(), 0);
}

}  // namespace
}  // namespace vorneka
