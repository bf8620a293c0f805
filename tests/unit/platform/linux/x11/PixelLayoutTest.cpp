// The pixel layouts of screens that are not 8-bit RGB in 32 bits: where the
// bits of each channel land, and what comes back.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <vector>

#include "platform/linux/x11/PixelLayout.h"

namespace vorneka::x11 {
namespace {

struct LayoutCase {
  const char* name;
  int bits;
  unsigned long red, green, blue;
  bool msbFirst;
  Pixel colour;
  std::vector<unsigned char> stored;  // the colour as the server keeps it
  Pixel readBack;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class PixelLayoutCases : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PixelLayoutCases, WritesTheChannelsWhereTheMasksSayAndReadsThemBack) {
  const LayoutCase& c = GetParam();
  const auto layout = PixelLayout::Of(c.bits, c.red, c.green, c.blue, c.msbFirst);
  ASSERT_TRUE(layout.has_value());
  std::vector<unsigned char> bytes(c.stored.size(), 0xEE);
  layout->Write(&c.colour, bytes.data(), 1);
  EXPECT_EQ(bytes, c.stored);
  Pixel back = 0;
  layout->Read(c.stored.data(), &back, 1);
  EXPECT_EQ(back, c.readBack) << std::hex << back;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PixelLayoutCases,
    ::testing::Values(
        // 5-6-5: red 0xFF -> 31, green 0x80 -> 32 (rounded), blue 0x10 -> 2.
        LayoutCase{"rgb565", 16, 0xF800, 0x07E0, 0x001F, false, Rgb(0xFF, 0x80, 0x10), {0x02, 0xFC},
                   Rgb(0xFF, 0x82, 0x10)},
        LayoutCase{"rgb565_msb_first", 16, 0xF800, 0x07E0, 0x001F, true, Rgb(0xFF, 0x80, 0x10), {0xFC, 0x02},
                   Rgb(0xFF, 0x82, 0x10)},
        // 10 bits a channel: 0x12 -> 72, 0x34 -> 209, 0x56 -> 345 of 1023.
        LayoutCase{"rgb30", 32, 0x3FF00000, 0x000FFC00, 0x000003FF, false, Rgb(0x12, 0x34, 0x56),
                   {0x59, 0x45, 0x83, 0x04}, Rgb(0x12, 0x34, 0x56)},
        LayoutCase{"bgr24_packed", 24, 0x0000FF, 0x00FF00, 0xFF0000, false, Rgb(1, 2, 3), {1, 2, 3}, Rgb(1, 2, 3)},
        LayoutCase{"plain", 32, 0xFF0000, 0x00FF00, 0x0000FF, false, Argb(0x40, 1, 2, 3), {3, 2, 1, 0},
                   Rgb(1, 2, 3)}),
    [](const auto& info) { return std::string(info.param.name); });

// With 8 bits or more a channel, every level survives a write and a read.
TEST(PixelLayoutTest, TenBitChannelsKeepEveryLevel) {
  const auto layout = PixelLayout::Of(32, 0x3FF00000, 0x000FFC00, 0x000003FF, false);
  ASSERT_TRUE(layout.has_value());
  EXPECT_FALSE(layout->Plain());
  std::array<Pixel, 256> in{}, out{};
  for (int v = 0; v < 256; ++v) in[std::size_t(v)] = Rgb(std::uint8_t(v), std::uint8_t(255 - v), std::uint8_t(v / 2));
  std::array<unsigned char, 256 * 4> bytes{};
  layout->Write(in.data(), bytes.data(), 256);
  layout->Read(bytes.data(), out.data(), 256);
  EXPECT_EQ(out, in);
}

TEST(PixelLayoutTest, OnlyTheEightBitRgbLayoutIsPlain) {
  EXPECT_TRUE(PixelLayout::Of(32, 0xFF0000, 0xFF00, 0xFF, false)->Plain());
  EXPECT_FALSE(PixelLayout::Of(32, 0xFF0000, 0xFF00, 0xFF, true)->Plain());
  EXPECT_FALSE(PixelLayout::Of(32, 0xFF, 0xFF00, 0xFF0000, false)->Plain());
}

TEST(PixelLayoutTest, RefusesWhatItCannotTake) {
  struct Bad {
    int bits;
    unsigned long red, green, blue;
  };
  for (const Bad& b : {Bad{8, 0, 0, 0},                    // a colour map: no masks
                       Bad{12, 0xF00, 0x0F0, 0x00F},       // not whole bytes
                       Bad{16, 0xF800, 0x0FE0, 0x001F},    // red and green overlap
                       Bad{16, 0xF801, 0x07E0, 0x001E},    // red in two runs
                       Bad{16, 0x1F800, 0x07E0, 0x001F},   // past the pixel
                       Bad{32, 0xFFFFF000, 0x0FC0, 0x003F}}) {  // a channel of 20 bits
    EXPECT_FALSE(PixelLayout::Of(b.bits, b.red, b.green, b.blue, false).has_value())
        << b.bits << " " << std::hex << b.red << " " << b.green << " " << b.blue;
  }
}

}  // namespace
}  // namespace vorneka::x11
