#include "core/Composition.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorneka {
namespace {

// A different colour in every column, so a byte put in the wrong place or a
// pixel packed into the wrong word shows.
Pixel Distinct(int x, int y) { return Rgb(std::uint8_t(x * 7 + 1), std::uint8_t(x * 13 + y * 3 + 2), std::uint8_t(x * 29 + 3)); }

std::vector<std::uint8_t> Row24(const Composition& picture, int y, RowOrder order) {
  std::vector<std::uint8_t> bytes(std::size_t(picture.Width()) * 3 + 1, 0xEE);
  ComposeRow24(picture, y, order, bytes.data());
  EXPECT_EQ(bytes.back(), 0xEE) << "wrote past the row";
  bytes.pop_back();
  return bytes;
}

TEST(Composition, OnlyTheExactKeyColourOfTheOverlayIsSeeThrough) {
  struct Case {
    const char* what;
    Pixel screen, over, expected;
  };
  const Case cases[] = {
      {"key colour keeps the screen", Rgb(10, 20, 30), kLime, Rgb(10, 20, 30)},
      {"key colour with another alpha is still the key", Rgb(10, 20, 30), ColourOf(kLime), Rgb(10, 20, 30)},
      {"stroke replaces", Rgb(10, 20, 30), kRed, kRed},
      {"almost lime replaces", Rgb(10, 20, 30), Rgb(0, 254, 0), Rgb(0, 254, 0)},
      {"lime with some blue replaces", Rgb(10, 20, 30), Rgb(0, 255, 1), Rgb(0, 255, 1)},
      {"black replaces", kWhite, kBlack, kBlack},
      {"the screen's own lime stays lime", kLime, kLime, kLime},
  };
  for (const Case& c : cases) {
    Image screen(1, 1, c.screen);
    Image over(1, 1, c.over);
    const Composition picture{screen.View(), over.View()};
    const auto rgb = Row24(picture, 0, RowOrder::kRgb);
    EXPECT_EQ(Rgb(rgb[0], rgb[1], rgb[2]), c.expected) << c.what;
    ComposeInPlace(picture);
    EXPECT_EQ(screen.At(0, 0), c.expected) << c.what << " (in place, opaque)";
  }
}

TEST(Composition, RowsCarryEveryPixelInBothByteOrders) {
  // Widths around the 4-pixel blocks of the packing.
  for (int width : {1, 2, 3, 4, 5, 7, 8, 9, 13}) {
    Image screen(width, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < width; ++x) screen.At(x, y) = Distinct(x, y);
    const Composition picture{screen.View(), {}};
    for (int y = 0; y < 2; ++y) {
      const auto rgb = Row24(picture, y, RowOrder::kRgb);
      const auto bgr = Row24(picture, y, RowOrder::kBgr);
      for (int x = 0; x < width; ++x) {
        const Pixel p = Distinct(x, y);
        EXPECT_EQ(Rgb(rgb[3 * x], rgb[3 * x + 1], rgb[3 * x + 2]), p) << "rgb width " << width << " x " << x;
        EXPECT_EQ(Rgb(bgr[3 * x + 2], bgr[3 * x + 1], bgr[3 * x]), p) << "bgr width " << width << " x " << x;
      }
    }
  }
}

TEST(Composition, StrokesLandOnTheirPixelsAcrossTheRow) {
  // A stroke pixel in every position of a packing block and in the tail.
  const int width = 11;
  Image screen(width, 1);
  Image over(width, 1, kLime);
  for (int x = 0; x < width; ++x) screen.At(x, 0) = Distinct(x, 0);
  for (int x : {0, 5, 10}) over.At(x, 0) = kRed;
  const Composition picture{screen.View(), over.View()};
  const auto bgr = Row24(picture, 0, RowOrder::kBgr);
  for (int x = 0; x < width; ++x) {
    const Pixel expected = (x == 0 || x == 5 || x == 10) ? kRed : Distinct(x, 0);
    EXPECT_EQ(Rgb(bgr[3 * x + 2], bgr[3 * x + 1], bgr[3 * x]), expected) << x;
  }
}

TEST(Composition, AnOverlaySmallerThanTheScreenCoversOnlyItsOwnArea) {
  Image screen(6, 3, kWhite);
  Image over(4, 2, kRed);
  const Composition picture{screen.View(), over.View()};
  ComposeInPlace(picture);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(screen.At(x, y), (x < 4 && y < 2) ? kRed : kWhite) << x << "," << y;

  Image fresh(6, 3, kWhite);
  const Composition rows{fresh.View(), over.View()};
  const auto last = Row24(rows, 2, RowOrder::kRgb);
  const auto first = Row24(rows, 0, RowOrder::kRgb);
  EXPECT_EQ(Rgb(last[0], last[1], last[2]), kWhite);
  EXPECT_EQ(Rgb(first[9], first[10], first[11]), kRed);
  EXPECT_EQ(Rgb(first[12], first[13], first[14]), kWhite);
}

}  // namespace
}  // namespace vorneka
