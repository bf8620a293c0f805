#include "core/BmpWriter.h"

#include <gtest/gtest.h>

#include "core/Error.h"
#include "fakes/BmpReader.h"
#include "fakes/MemorySink.h"

namespace vorneka {
namespace {

Pixel Distinct(int x, int y) { return Rgb(std::uint8_t(x * 5 + y), std::uint8_t(y * 11 + 1), std::uint8_t(x * 3 + y * 7 + 2)); }

Image Pattern(int width, int height) {
  Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.At(x, y) = Distinct(x, y);
  return image;
}

TEST(BmpWriter, WritesTheStandardFileByteForByte) {
  Image picture(3, 2);
  picture.At(0, 0) = Rgb(0x11, 0x12, 0x13);
  picture.At(1, 0) = Rgb(0x21, 0x22, 0x23);
  picture.At(2, 0) = Rgb(0x31, 0x32, 0x33);
  picture.At(0, 1) = Rgb(0x41, 0x42, 0x43);
  picture.At(1, 1) = Rgb(0x51, 0x52, 0x53);
  picture.At(2, 1) = Rgb(0x61, 0x62, 0x63);
  MemorySink sink;
  WriteBmp({picture.View(), {}}, sink);
  const std::vector<std::uint8_t> expected = {
      'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header: size 54 + 2 x 12, pixels at 54
      40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0,              // info header size, width 3, height 2 (bottom-up)
      1, 0, 24, 0, 0, 0, 0, 0, 24, 0, 0, 0,             // 1 plane, 24 bits, BI_RGB, 24 bytes of pixels
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   // no resolution, no colour table
      0x43, 0x42, 0x41, 0x53, 0x52, 0x51, 0x63, 0x62, 0x61, 0, 0, 0,  // bottom row, blue first, padded
      0x13, 0x12, 0x11, 0x23, 0x22, 0x21, 0x33, 0x32, 0x31, 0, 0, 0,  // top row
  };
  EXPECT_EQ(sink.bytes, expected);
}

TEST(BmpWriter, EveryPaddingAndSizeReadsBackExactly) {
  struct Case {
    int width, height;
  };
  // Each remainder of 3 * width modulo 4, and a picture large enough to be
  // written in several chunks with a row width that is not a multiple of 4.
  for (const Case c : {Case{1, 1}, Case{2, 3}, Case{3, 2}, Case{4, 1}, Case{5, 4}, Case{1001, 300}}) {
    Image picture = Pattern(c.width, c.height);
    MemorySink sink;
    WriteBmp({picture.View(), {}}, sink);
    const auto file = ReadBmp(sink.bytes);
    ASSERT_TRUE(file) << c.width << "x" << c.height;
    const std::size_t row = (std::size_t(c.width) * 3 + 3) / 4 * 4;
    EXPECT_EQ(sink.bytes.size(), 54 + row * std::size_t(c.height));
    EXPECT_EQ(file->fileSize, sink.bytes.size());
    EXPECT_EQ(file->imageSize, row * std::size_t(c.height));
    EXPECT_EQ(file->width, c.width);
    EXPECT_EQ(file->height, c.height);
    EXPECT_TRUE(file->paddingIsZero) << c.width << "x" << c.height;
    EXPECT_TRUE(std::equal(picture.Data(), picture.Data() + c.width * c.height, file->pixels.Data()))
        << c.width << "x" << c.height;
  }
}

TEST(BmpWriter, WritesTheOverlayComposedIn) {
  Image screen(4, 2, kLime);  // the screen's own lime must survive
  Image over(4, 2, kLime);
  over.At(1, 0) = kRed;
  over.At(3, 1) = kRed;
  MemorySink sink;
  WriteBmp({screen.View(), over.View()}, sink);
  const auto file = ReadBmp(sink.bytes);
  ASSERT_TRUE(file);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(file->pixels.At(x, y), (x == 1 && y == 0) || (x == 3 && y == 1) ? kRed : kLime) << x << "," << y;
}

TEST(BmpWriter, AnEmptyPictureIsAnErrorAndWritesNothing) {
  for (Image picture : {Image(0, 5), Image(5, 0)}) {
    MemorySink sink;
    EXPECT_THROW(WriteBmp({picture.View(), {}}, sink), Error);
    EXPECT_TRUE(sink.bytes.empty());
  }
}

}  // namespace
}  // namespace vorneka
