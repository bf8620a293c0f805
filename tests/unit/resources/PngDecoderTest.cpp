// The decoder behind the pictures: straight alpha in, 0xAARRGGBB out, and a
// clear error instead of a half-made picture for bytes it cannot read.
#include "resources/PngDecoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/Error.h"
#include "resources/EmbeddedFiles.h"

namespace vorneka::pictures {
namespace {

// A 2 x 1 RGBA PNG: (255,0,0,255) then (0,0,255,128), unfiltered rows.
const std::vector<unsigned char> kTwoPixels = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
    0x00, 0xf4, 0x22, 0x7f, 0x8a, 0x00, 0x00, 0x00, 0x0e, 0x49, 0x44, 0x41, 0x54, 0x78,
    0xda, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x42, 0x0d, 0x00, 0x0f, 0x7a, 0x03, 0x7e, 0x6a,
    0x81, 0x31, 0xe1, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60,
    0x82};

// The second pixel keeps its channels 0,0,255 beside alpha 128 rather than having them scaled
// down, and Argb takes alpha first, so (0,0,255,128) becomes Argb(128, 0, 0, 255).
TEST(PngDecoder, KeepsStraightAlphaInArgbOrder) {
  const Image image = DecodePng(kTwoPixels);
  // ASSERT rather than EXPECT, so At is never called on a picture of the wrong size.
  ASSERT_EQ(image.Width(), 2);
  ASSERT_EQ(image.Height(), 1);
  EXPECT_EQ(image.At(0, 0), Argb(255, 255, 0, 0));
  EXPECT_EQ(image.At(1, 0), Argb(128, 0, 0, 255));
}

TEST(PngDecoder, PictureWithoutAlphaComesOutOpaque) {
  const Image banner = DecodePng(files::BannerPng());
  // Every pixel must have alpha 255; ASSERT stops at the first pixel that does not and prints its
  // x,y.
  for (int y = 0; y < banner.Height(); ++y)
    for (int x = 0; x < banner.Width(); ++x) ASSERT_EQ(AlphaOf(banner.At(x, y)), 255) << x << "," << y;
}

TEST(PngDecoder, UnreadableBytesAreAnError) {
  // Cutting a real picture gives inputs that start like a valid PNG and fail only because they end
  // early.
  const std::span<const unsigned char> hint = files::HintPng();
  const std::vector<unsigned char> garbage(64, 0x5a);
  const struct {
    const char* what;
    std::span<const unsigned char> bytes;
  } cases[] = {
      {"nothing", {}},
      {"not a PNG", garbage},
      {"signature only", hint.first(8)},
      {"cut in the middle", hint.first(hint.size() / 2)},
  };
  for (const auto& c : cases) {
    // Each case's label goes into the failure message, so the input that decoded without throwing
    // can be told apart.
    EXPECT_THROW(DecodePng(c.bytes), Error) << c.what;
  }
}

}  // namespace
}  // namespace vorneka::pictures
