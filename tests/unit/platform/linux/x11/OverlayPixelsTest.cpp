// The X11 overlay's pixel work: the blend and the key against their
// definitions, the conversion into the screen's layout inside the changed
// rectangle only, and the rectangles that cover a frame's pixels of all
// colours but one.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/linux/x11/OverlayPixels.h"

namespace vorneka::x11 {
namespace {

TEST(OverlayPixelsTest, TheBlendIsTheRoundedWeightedMeanOfEveryChannel) {
  // Every opacity against a spread of channel pairs: each channel is
  // round((under * (255 - alpha) + over * alpha) / 255), the alpha byte 0.
  const int levels[] = {0, 1, 2, 63, 127, 128, 129, 200, 254, 255};
  for (int alpha = 0; alpha <= 255; ++alpha) {
    for (const int u : levels) {
      for (const int o : levels) {
        const auto want = [&](int under, int over) {
          return std::uint32_t(std::lround(double(under * (255 - alpha) + over * alpha) / 255.0));
        };
        const Pixel under = Argb(0x12, std::uint8_t(u), std::uint8_t(255 - u), std::uint8_t(o));
        const Pixel over = Argb(0x34, std::uint8_t(o), std::uint8_t(u), std::uint8_t(255 - o));
        const Pixel expected = (want(u, o) << 16) | (want(255 - u, u) << 8) | want(o, 255 - o);
        ASSERT_EQ(Blend(under, over, std::uint32_t(alpha)), expected)
            << "alpha " << alpha << ", levels " << u << " and " << o;
      }
    }
  }
}

struct KeyCase {
  Pixel in;
  Pixel out;
};

TEST(OverlayPixelsTest, LimeIsFullyTransparentAndEveryOtherColourOpaque) {
  const KeyCase cases[] = {
      {kLime, 0},
      {ColourOf(kLime), 0},                          // whatever the alpha byte says
      {Argb(0x40, 0, 255, 0), 0},
      {kBlack, 0xFF000000u},
      {Argb(0x40, 1, 2, 3), 0xFF010203u},
      {Rgb(0, 254, 0), 0xFF00FE00u},                 // near lime is not lime
      {Rgb(1, 255, 0), 0xFF01FF00u},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(Keyed(c.in), c.out) << std::hex << c.in;
}

struct ConvertCase {
  const char* name;
  int bits;
  unsigned long red, green, blue;
  bool blended;   // over the screen's picture; else keyed
  std::uint8_t alpha;
  Pixel frame;    // every frame pixel
  Pixel under;    // every pixel of the screen's picture
  std::vector<unsigned char> pixel;  // one converted pixel as stored
};

void PrintTo(const ConvertCase& c, std::ostream* out) { *out << c.name; }

class ConvertCases : public testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertCases, WritesTheRectangleOnlyInTheScreensLayout) {
  const ConvertCase& c = GetParam();
  const auto layout = PixelLayout::Of(c.bits, c.red, c.green, c.blue, false);
  ASSERT_TRUE(layout.has_value());
  constexpr int kWidth = 4, kHeight = 3;
  const std::size_t bpp = std::size_t(layout->BytesPerPixel());
  const std::size_t stride = kWidth * bpp + 4;  // rows padded, as a server may (to whole 32-bit units)
  std::vector<unsigned char> bytes(stride * kHeight, 0xEE);
  const Image frame(kWidth, kHeight, c.frame);
  const Image under(kWidth, kHeight, c.under);
  std::vector<Pixel> scratch;
  const Rect r{1, 1, 2, 2};
  ConvertPixels(frame, c.blended ? &under : nullptr, c.alpha, r, PixelRows{bytes.data(), stride, &*layout}, scratch);

  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::vector<unsigned char> got(bytes.begin() + std::ptrdiff_t(y * stride + x * bpp),
                                           bytes.begin() + std::ptrdiff_t(y * stride + (x + 1) * bpp));
      const bool inside = x >= r.left && x < r.Right() && y >= r.top && y < r.Bottom();
      EXPECT_EQ(got, inside ? c.pixel : std::vector<unsigned char>(bpp, 0xEE)) << "at " << x << ", " << y;
    }
  }
  for (int y = 0; y < kHeight; ++y) EXPECT_EQ(bytes[y * stride + kWidth * bpp], 0xEE) << "row padding " << y;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ConvertCases,
    testing::Values(
        // Grey 0x80 at opacity 0x80 over white: (0x80 * 128 + 255 * 127) / 255 = 191.25.
        ConvertCase{"plain_blended", 32, 0xFF0000, 0x00FF00, 0x0000FF, true, 0x80, Rgb(0x80, 0x80, 0x80),
                    Rgb(0xFF, 0xFF, 0xFF), {0xBF, 0xBF, 0xBF, 0x00}},
        ConvertCase{"plain_blended_lime_is_blended_too", 32, 0xFF0000, 0x00FF00, 0x0000FF, true, 0, kLime,
                    Rgb(1, 2, 3), {3, 2, 1, 0}},
        ConvertCase{"plain_keyed", 32, 0xFF0000, 0x00FF00, 0x0000FF, false, 0x80, Rgb(1, 2, 3), kBlack,
                    {3, 2, 1, 0xFF}},
        ConvertCase{"plain_keyed_lime", 32, 0xFF0000, 0x00FF00, 0x0000FF, false, 0x80, kLime, kBlack, {0, 0, 0, 0}},
        // 5-6-5: the blend of red over blue at full opacity is red, 0xF800.
        ConvertCase{"rgb565_blended", 16, 0xF800, 0x07E0, 0x001F, true, 255, Rgb(0xFF, 0, 0), Rgb(0, 0, 0xFF),
                    {0x00, 0xF8}},
        ConvertCase{"rgb565_blended_at_zero_shows_the_screen", 16, 0xF800, 0x07E0, 0x001F, true, 0, Rgb(0xFF, 0, 0),
                    Rgb(0, 0, 0xFF), {0x1F, 0x00}},
        // 10 bits a channel: white is 1023 in each.
        ConvertCase{"rgb30_blended", 32, 0x3FF00000, 0x000FFC00, 0x000003FF, true, 255, Rgb(0xFF, 0xFF, 0xFF), kBlack,
                    {0xFF, 0xFF, 0xFF, 0x3F}}),
    [](const auto& info) { return std::string(info.param.name); });

// A frame drawn from text: '#' is lime, '.' grey.
Image FrameOf(const std::vector<std::string>& rows) {
  Image frame(int(rows.front().size()), int(rows.size()));
  for (int y = 0; y < frame.Height(); ++y) {
    for (int x = 0; x < frame.Width(); ++x) frame.At(x, y) = rows[std::size_t(y)][std::size_t(x)] == '#' ? kLime : Rgb(0x80, 0x80, 0x80);
  }
  return frame;
}

struct BandCase {
  const char* name;
  std::vector<std::string> rows;
  Rect area;
  std::vector<Rect> bands;  // in the order given
};

void PrintTo(const BandCase& c, std::ostream* out) { *out << c.name; }

class BandCases : public testing::TestWithParam<BandCase> {};

TEST_P(BandCases, CoverExactlyTheOtherColoursPixelsInBands) {
  const BandCase& c = GetParam();
  std::vector<Rect> bands;
  BandsWithout(FrameOf(c.rows), c.area, ColourOf(kLime), [&](const Rect& r) { bands.push_back(r); });
  EXPECT_EQ(bands, c.bands);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, BandCases,
    testing::Values(
        BandCase{"no_key_colour_is_one_rectangle", {"....", "....", "...."}, {0, 0, 4, 3}, {{0, 0, 4, 3}}},
        BandCase{"all_key_colour_is_none", {"###", "###"}, {0, 0, 3, 2}, {}},
        BandCase{"a_clear_hole_gives_bands_around_it",
                 {"......", ".##...", ".##...", "......"},
                 {0, 0, 6, 4},
                 {{0, 0, 6, 1}, {0, 1, 1, 2}, {3, 1, 3, 2}, {0, 3, 6, 1}}},
        BandCase{"only_the_area_counts", {"#....#", "#....#"}, {1, 0, 3, 2}, {{1, 0, 3, 2}}},
        // Longer than the eight pixels the search skips at a time.
        BandCase{"runs_past_eight_pixels",
                 {"..................#.", "#..................."},
                 {0, 0, 20, 2},
                 {{0, 0, 18, 1}, {19, 0, 1, 1}, {1, 1, 19, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OverlayPixelsTest, PackingPutsTheBlocksKeyedOneAfterAnother) {
  Image frame(4, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) frame.At(x, y) = Rgb(std::uint8_t(x), std::uint8_t(y), 7);
  }
  frame.At(1, 0) = kLime;
  std::vector<Pixel> packed(7, 0xEEEEEEEEu);
  const std::size_t written = PackKeyed(frame, {{0, 0, 2, 2}, {3, 1, 1, 2}}, packed.data());
  EXPECT_EQ(written, 6u);
  const std::vector<Pixel> expected = {0xFF000007u, 0, 0xFF000107u, 0xFF010107u, 0xFF030107u, 0xFF030207u,
                                       0xEEEEEEEEu};
  EXPECT_EQ(packed, expected);
}

}  // namespace
}  // namespace vorneka::x11
