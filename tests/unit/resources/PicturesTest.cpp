// The committed pictures, read through the library: the numbers that are
// fixed (sizes, bit depth, alpha, the banner's rows, the hint's rounded panel
// and its five items) and the monitor motif's colours.
#include "resources/Pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/Geometry.h"
#include "resources/EmbeddedFiles.h"
#include "resources/PngDecoder.h"

namespace vorneka::pictures {
namespace {

// PNG stores its numbers big-endian, so bytes 00 00 02 4B read as 587.
std::uint32_t BigEndian32(std::span<const unsigned char> b, std::size_t at) {
  return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 |
         std::uint32_t(b[at + 3]);
}

// PNG colour types of the IHDR chunk.
constexpr int kRgb = 2;
constexpr int kRgba = 6;

// Reads the IHDR fields straight from the bytes, without the decoder.
TEST(Pictures, FilesAreEightBitPngOfTheirSize) {
  const struct {
    const char* name;
    std::span<const unsigned char> png;
    int width, height, colourType;
  } cases[] = {
      {"hint", files::HintPng(), 587, 293, kRgba},
      {"banner", files::BannerPng(), 173, 60, kRgb},
      {"icon 16", files::Icon16Png(), 16, 16, kRgba},
      {"icon 32", files::Icon32Png(), 32, 32, kRgba},
      {"icon 48", files::Icon48Png(), 48, 48, kRgba},
      {"icon 256", files::Icon256Png(), 256, 256, kRgba},
  };
  const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // 33 bytes reach the end of IHDR: 8 of signature, 4 of length, 4 of type, 13 of data and 4 of
    // CRC.
    ASSERT_GE(c.png.size(), 33u);
    EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), c.png.begin()));
    // After the signature and the chunk length the type sits at 12; width is at 16, height at 20,
    // bit depth at 24 and colour type at 25.
    EXPECT_EQ(BigEndian32(c.png, 12), 0x49484452u);  // "IHDR"
    EXPECT_EQ(BigEndian32(c.png, 16), std::uint32_t(c.width));
    EXPECT_EQ(BigEndian32(c.png, 20), std::uint32_t(c.height));
    EXPECT_EQ(c.png[24], 8) << "bits per channel";
    EXPECT_EQ(c.png[25], c.colourType);
  }
}

TEST(Pictures, DecodedSizes) {
  const struct {
    const char* name;
    const Image& image;
    int width, height;
  } cases[] = {
      {"hint", Hint(), 587, 293},
      {"banner", Banner(), 173, 60},
      {"program picture", ProgramPicture(), 48, 48},
      {"tray picture", TrayPicture(), 16, 16},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.image.Width(), c.width) << c.name;
    EXPECT_EQ(c.image.Height(), c.height) << c.name;
  }
}

TEST(Pictures, IconPngAtEachSizeAndNothingElse) {
  for (int size : {16, 32, 48, 256}) {
    const Image image = DecodePng(IconPng(size));
    EXPECT_EQ(image.Width(), size);
    EXPECT_EQ(image.Height(), size);
  }
  // Sizes between and beyond the four, and zero or negative ones, all give an empty result.
  for (int size : {-16, 0, 1, 24, 64, 128, 512}) EXPECT_TRUE(IconPng(size).empty()) << size;
}

TEST(Pictures, SmallIconSizesAreTheTrayAndProgramPictures) {
  const struct {
    int size;
    const Image& image;
  } cases[] = {{16, TrayPicture()}, {48, ProgramPicture()}};
  for (const auto& c : cases) {
    const Image fromIcon = DecodePng(IconPng(c.size));
    // Compares the first size * size pixels of the decoded icon and the ready-made picture.
    EXPECT_TRUE(std::equal(fromIcon.Data(), fromIcon.Data() + c.size * c.size, c.image.Data())) << c.size;
  }
}

// --- Banner ---------------------------------------------------------------

TEST(Banner, FixedRows) {
  const Image& banner = Banner();
  const struct {
    int row;
    Pixel colour;
  } cases[] = {
      {0, Rgb(151, 154, 173)}, {56, Rgb(36, 36, 47)}, {57, Rgb(25, 25, 33)}, {58, kBlack}, {59, kBlack},
  };
  // Rows 0 and 56 are the gradient's ends, 57 is a darker step, and 58 and 59 are black.
  for (const auto& c : cases)
    for (int x = 0; x < banner.Width(); ++x) ASSERT_EQ(banner.At(x, c.row), c.colour) << "row " << c.row << " x " << x;
}

TEST(Banner, EveryColumnIsTheSameOpaqueColumn) {
  const Image& banner = Banner();
  for (int y = 0; y < banner.Height(); ++y) {
    ASSERT_EQ(AlphaOf(banner.At(0, y)), 255) << y;
    for (int x = 1; x < banner.Width(); ++x) ASSERT_EQ(banner.At(x, y), banner.At(0, y)) << x << "," << y;
  }
}

// Worked for red at row 28: 151 + (36 - 151) * 28 / 56 = 93.5, so 93 and 94 both pass; the 1e-9
// absorbs floating-point error at the half.
TEST(Banner, LinearGradientDownToRow56) {
  const Image& banner = Banner();
  const double top[] = {151, 154, 173}, bottom[] = {36, 36, 47};
  for (int y = 0; y <= 56; ++y) {
    const Pixel p = banner.At(0, y);
    const int got[] = {RedOf(p), GreenOf(p), BlueOf(p)};
    for (int c = 0; c < 3; ++c) {
      const double expected = top[c] + (bottom[c] - top[c]) * y / 56.0;
      EXPECT_LE(std::abs(got[c] - expected), 0.5 + 1e-9) << "row " << y << " channel " << c;
    }
  }
}

// --- Hint picture -----------------------------------------------------------

constexpr double kNotInACorner = -1e9;

// How far a pixel's centre lies outside the rounding of radius r of a w x h
// panel (negative: inside), or kNotInACorner away from the corners.
double OutsideRounding(int x, int y, int w, int h, double r) {
  const double px = x + 0.5, py = y + 0.5;
  // Per axis, the nearest corner centre is r in from the edge; a pixel centre between the two
  // corner bands gets -1, which means no corner.
  const double cx = px < r ? r : (px > w - r ? w - r : -1);
  const double cy = py < r ? r : (py > h - r ? h - r : -1);
  // Pixels along the straight edges return kNotInACorner, which is below -1, so the test below
  // demands them fully opaque right out to the border.
  if (cx < 0 || cy < 0) return kNotInACorner;
  // Worked for pixel 0, 0 with r 15: the centre is 0.5, 0.5 and the distance hypot(14.5, 14.5) =
  // 20.5, so it lies 5.5 outside and must be transparent.
  return std::hypot(px - cx, py - cy) - r;
}

TEST(Hint, RoundedPanelOpaqueInsideTransparentOutside) {
  const Image& hint = Hint();
  const double radius = 15;
  for (int y = 0; y < hint.Height(); ++y) {
    for (int x = 0; x < hint.Width(); ++x) {
      const double outside = OutsideRounding(x, y, hint.Width(), hint.Height(), radius);
      const int alpha = AlphaOf(hint.At(x, y));
      // One pixel either side of the arc is left to the edge's softening.
      if (outside > 1.0) {
        ASSERT_EQ(alpha, 0) << x << "," << y;
      } else if (outside < -1.0) {
        ASSERT_EQ(alpha, 255) << x << "," << y;
      }
    }
  }
  // The four outermost pixels, 586 and 292 being the last column and row of 587 x 293.
  for (const auto& corner : {Point{0, 0}, Point{586, 0}, Point{0, 292}, Point{586, 292}})
    EXPECT_EQ(AlphaOf(hint.At(corner.x, corner.y)), 0);
  // 293, 146 is the middle of 587 x 293.
  EXPECT_EQ(AlphaOf(hint.At(293, 146)), 255) << "the centre";
}

bool IsRed(Pixel p) { return RedOf(p) >= 200 && GreenOf(p) <= 40 && BlueOf(p) <= 40; }

TEST(Hint, OnlyBlackWhiteAndRed) {
  // Anti-aliased mixtures of black, white and red all have green equal to
  // blue and red at least as strong.
  const Image& hint = Hint();
  int red = 0, white = 0, black = 0;
  for (int y = 0; y < hint.Height(); ++y) {
    for (int x = 0; x < hint.Width(); ++x) {
      const Pixel p = hint.At(x, y);
      // Only fully opaque pixels are checked; the panel's softened edge and the transparent ground
      // are skipped.
      if (AlphaOf(p) != 255) continue;
      // A tolerance of 1 allows for rounding in the mixing.
      ASSERT_LE(std::abs(GreenOf(p) - BlueOf(p)), 1) << x << "," << y;
      ASSERT_GE(RedOf(p) + 1, GreenOf(p)) << x << "," << y;
      // Exact colour matches, ignoring alpha, count only the pure colours.
      red += ColourOf(p) == ColourOf(kRed);
      white += ColourOf(p) == ColourOf(kWhite);
      black += ColourOf(p) == ColourOf(kBlack);
    }
  }
  EXPECT_GT(red, 0);
  EXPECT_GT(white, 0);
  // More than half of 587 * 293 = 171991 pixels, that is over 85995, must be pure black.
  EXPECT_GT(black, hint.Width() * hint.Height() / 2) << "a black panel";
}

TEST(Hint, FiveItemsEachStartingWithARedDotTheLastAfterAnEmptyLine) {
  // The dots are the only red in the left margin. Items take one, two, two
  // and two lines, then an empty line, so the gaps between the dots are in
  // the proportion 1 : 2 : 2 : 3.
  const Image& hint = Hint();
  std::vector<int> dotCentres;
  int runStart = -1;
  // y runs one past the last row so that a red run touching the bottom is still closed; the inner
  // loop's y < Height guard keeps that extra pass from reading pixels.
  for (int y = 0; y <= hint.Height(); ++y) {
    bool red = false;
    // Only the left tenth is searched, 58 columns at 587 wide, and the scan of a row stops at its
    // first red pixel.
    for (int x = 0; y < hint.Height() && x < hint.Width() / 10 && !red; ++x) red = IsRed(hint.At(x, y));
    if (red && runStart < 0) runStart = y;
    if (!red && runStart >= 0) {
      // The run covers rows runStart to y - 1, so rows 40 to 49 give centre 44.
      dotCentres.push_back((runStart + y - 1) / 2);
      runStart = -1;
    }
  }
  ASSERT_EQ(dotCentres.size(), 5u);
  // The first gap is one line and is the unit for the others.
  const int line = dotCentres[1] - dotCentres[0];
  ASSERT_GT(line, 15);
  const int lines[] = {1, 2, 2, 3};
  // The gaps must come to 1, 2, 2 and 3 lines within a pixel, since the integer centres can be off
  // by one.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(dotCentres[i + 1] - dotCentres[i], lines[i] * line, 1) << i;
}

// --- The monitor motif --------------------------------------------------------

// Bounding box of the screen's blue, which stands out from grey by far.
Rect BlueArea(const Image& image) {
  // The bounds start inverted so the first blue pixel sets all four; with no blue at all, the
  // width comes out negative.
  int left = image.Width(), top = image.Height(), right = -1, bottom = -1;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const Pixel p = image.At(x, y);
      // A pixel counts as screen blue only when it is fully opaque and blue beats red by over 60
      // and green by over 30.
      if (AlphaOf(p) == 255 && BlueOf(p) > RedOf(p) + 60 && BlueOf(p) > GreenOf(p) + 30) {
        left = std::min(left, x), top = std::min(top, y);
        right = std::max(right, x), bottom = std::max(bottom, y);
      }
    }
  // The bounds are inclusive, hence the + 1.
  return {left, top, right - left + 1, bottom - top + 1};
}

int Brightness(Pixel p) { return RedOf(p) + GreenOf(p) + BlueOf(p); }

struct Motif {
  const char* name;
  Image image;
  Pixel mark;  // colour of the corner marks
};

// The corner marks are light blue on the tray picture and white on the others.
std::vector<Motif> Motifs() {
  return {
      {"tray picture", TrayPicture(), Rgb(200, 222, 255)},
      {"icon 32", DecodePng(IconPng(32)), kWhite},
      {"program picture", ProgramPicture(), kWhite},
      {"icon 256", DecodePng(IconPng(256)), kWhite},
  };
}

TEST(Motif, MonitorWithSoftenedEdgesOnTransparentGround) {
  for (const Motif& m : Motifs()) {
    SCOPED_TRACE(m.name);
    const Image& image = m.image;
    // The pictures are square, so one last index serves both axes.
    const int last = image.Width() - 1;
    for (const auto& corner : {Point{0, 0}, Point{last, 0}, Point{0, last}, Point{last, last}})
      EXPECT_EQ(AlphaOf(image.At(corner.x, corner.y)), 0);
    int partial = 0;
    for (int i = 0; i < image.Width() * image.Height(); ++i) {
      const int alpha = AlphaOf(image.Data()[i]);
      partial += alpha > 0 && alpha < 255;
    }
    EXPECT_GT(partial, 0) << "edges softened through alpha";

    const Rect screen = BlueArea(image);
    // These also fail the case when no blue was found, since the width is then negative.
    ASSERT_GT(screen.width, image.Width() / 2);
    ASSERT_GT(screen.height, image.Height() / 3);
    // Lighter toward the top left.
    EXPECT_GT(Brightness(image.At(screen.left, screen.top)),
              Brightness(image.At(screen.left + screen.width - 1, screen.top + screen.height - 1)) + 60);
    // A light grey stand in the middle of the bottom quarter.
    bool lightGrey = false;
    // Samples the middle column through the bottom quarter: for 48 pixels, that is x 24 and rows
    // 36 to 47.
    for (int y = image.Height() * 3 / 4; y < image.Height(); ++y) {
      const Pixel p = image.At(image.Width() / 2, y);
      // Light grey here means opaque, red over 170 and blue within 20 of red.
      lightGrey |= AlphaOf(p) == 255 && RedOf(p) > 170 && std::abs(RedOf(p) - BlueOf(p)) < 20;
    }
    EXPECT_TRUE(lightGrey);
  }
}

TEST(Motif, FourCornerMarksOnTheScreen) {
  for (const Motif& m : Motifs()) {
    SCOPED_TRACE(m.name);
    const Rect screen = BlueArea(m.image);
    // The same mark in each quarter of the screen, the middle left blue.
    int quarters[2][2] = {};
    for (int y = screen.top; y < screen.top + screen.height; ++y)
      for (int x = screen.left; x < screen.left + screen.width; ++x) {
        if (m.image.At(x, y) != m.mark) continue;
        // Each offset is below the size, so 2 * offset / size is 0 or 1; at 20 wide, offsets 0 to
        // 9 fall in the left half and 10 to 19 in the right.
        ++quarters[2 * (y - screen.top) / screen.height][2 * (x - screen.left) / screen.width];
      }
    EXPECT_GT(quarters[0][0], 0);
    // Equal counts in all four quarters, at least one each, mean the mark is repeated in each.
    EXPECT_EQ(quarters[0][1], quarters[0][0]);
    EXPECT_EQ(quarters[1][0], quarters[0][0]);
    EXPECT_EQ(quarters[1][1], quarters[0][0]);
    EXPECT_NE(m.image.At(screen.left + screen.width / 2, screen.top + screen.height / 2), m.mark);
  }
}

TEST(Motif, TrayScreenIsAbout96_144_240) {
  const Image& tray = TrayPicture();
  const Rect screen = BlueArea(tray);
  long sum[3] = {}, n = 0;
  for (int y = screen.top; y < screen.top + screen.height; ++y)
    for (int x = screen.left; x < screen.left + screen.width; ++x) {
      const Pixel p = tray.At(x, y);
      // Pixels not clearly bluer than red, the corner marks among them, are left out of the mean.
      if (BlueOf(p) <= RedOf(p) + 60) continue;  // a corner mark
      sum[0] += RedOf(p), sum[1] += GreenOf(p), sum[2] += BlueOf(p), ++n;
    }
  ASSERT_GT(n, 0);
  // Each channel's mean may stray up to 16 levels from 96, 144 and 240.
  EXPECT_NEAR(double(sum[0]) / n, 96, 16);
  EXPECT_NEAR(double(sum[1]) / n, 144, 16);
  EXPECT_NEAR(double(sum[2]) / n, 240, 16);
}

}  // namespace
}  // namespace vorneka::pictures
