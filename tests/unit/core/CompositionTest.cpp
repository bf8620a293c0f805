#include "core/Composition.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorneka {
namespace {

// Both packings must give the same bytes; on a processor without SSSE3 this
// checks the portable one twice. Rows of 8 pixels or more reach the SSSE3
// steps, their last 4 to 7 pixels the portable tail.
const RowPacking kPackings[] = {RowPacking::kPortable, FastestRowPacking()};

// A different colour in every column, so a byte put in the wrong place or a
// pixel packed into the wrong word shows.
Pixel Distinct(int x, int y) { return Rgb(std::uint8_t(x * 7 + 1), std::uint8_t(x * 13 + y * 3 + 2), std::uint8_t(x * 29 + 3)); }

std::vector<std::uint8_t> Row24(const Composition& picture, int y, RowOrder order, RowPacking packing) {
  std::vector<std::uint8_t> bytes(std::size_t(picture.Width()) * 3 + 1, 0xEE);
  ComposeRow24(picture, y, order, packing, bytes.data());
  EXPECT_EQ(bytes.back(), 0xEE) << "wrote past the row";
  bytes.pop_back();
  return bytes;
}

Pixel RgbAt(const std::vector<std::uint8_t>& row, int x) { return Rgb(row[3 * x], row[3 * x + 1], row[3 * x + 2]); }
Pixel BgrAt(const std::vector<std::uint8_t>& row, int x) { return Rgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]); }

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
  constexpr int kCases = sizeof cases / sizeof cases[0];
  // Every case at several places of a row, in the vector steps and the tail.
  const int width = 3 * kCases;
  Image screen(width, 1), over(width, 1);
  for (int x = 0; x < width; ++x) {
    screen.At(x, 0) = cases[x % kCases].screen;
    over.At(x, 0) = cases[x % kCases].over;
  }
  const Composition picture{screen.View(), over.View()};
  for (RowPacking packing : kPackings) {
    const auto rgb = Row24(picture, 0, RowOrder::kRgb, packing);
    for (int x = 0; x < width; ++x) EXPECT_EQ(RgbAt(rgb, x), cases[x % kCases].expected) << cases[x % kCases].what << " at " << x;
  }
  ComposeInPlace(picture);
  for (int x = 0; x < width; ++x)
    EXPECT_EQ(screen.At(x, 0), cases[x % kCases].expected) << cases[x % kCases].what << " in place, opaque";
}

TEST(Composition, RowsCarryEveryPixelInBothByteOrders) {
  // Widths around the 4-pixel steps and the 8-pixel start of the vector path.
  for (int width : {1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 13, 16, 17, 30}) {
    Image screen(width, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < width; ++x) screen.At(x, y) = Distinct(x, y);
    const Composition picture{screen.View(), {}};
    for (RowPacking packing : kPackings) {
      for (int y = 0; y < 2; ++y) {
        const auto rgb = Row24(picture, y, RowOrder::kRgb, packing);
        const auto bgr = Row24(picture, y, RowOrder::kBgr, packing);
        for (int x = 0; x < width; ++x) {
          EXPECT_EQ(RgbAt(rgb, x), Distinct(x, y)) << "rgb width " << width << " x " << x;
          EXPECT_EQ(BgrAt(bgr, x), Distinct(x, y)) << "bgr width " << width << " x " << x;
        }
      }
    }
  }
}

TEST(Composition, StrokesLandOnTheirPixelsAcrossTheRow) {
  // A stroke pixel in each lane of a vector step and in the tail.
  const int width = 21;
  const auto isStroke = [](int x) { return x == 0 || x == 5 || x == 10 || x == 15 || x == 20; };
  Image screen(width, 1);
  Image over(width, 1, kLime);
  for (int x = 0; x < width; ++x) {
    screen.At(x, 0) = Distinct(x, 0);
    if (isStroke(x)) over.At(x, 0) = kRed;
  }
  const Composition picture{screen.View(), over.View()};
  for (RowPacking packing : kPackings) {
    const auto bgr = Row24(picture, 0, RowOrder::kBgr, packing);
    for (int x = 0; x < width; ++x) EXPECT_EQ(BgrAt(bgr, x), isStroke(x) ? kRed : Distinct(x, 0)) << x;
  }
}

TEST(Composition, AnOverlaySmallerThanTheScreenCoversOnlyItsOwnArea) {
  Image over(9, 2, kRed);
  Image rowsScreen(14, 3, kWhite);
  const Composition rows{rowsScreen.View(), over.View()};
  for (RowPacking packing : kPackings) {
    for (int y = 0; y < 3; ++y) {
      const auto rgb = Row24(rows, y, RowOrder::kRgb, packing);
      for (int x = 0; x < 14; ++x) EXPECT_EQ(RgbAt(rgb, x), (x < 9 && y < 2) ? kRed : kWhite) << x << "," << y;
    }
  }
  Image screen(14, 3, kWhite);
  ComposeInPlace({screen.View(), over.View()});
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 14; ++x) EXPECT_EQ(screen.At(x, y), (x < 9 && y < 2) ? kRed : kWhite) << x << "," << y;
}

}  // namespace
}  // namespace vorneka
