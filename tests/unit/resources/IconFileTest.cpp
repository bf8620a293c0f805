// resources/vorneka.ico, which the Windows build compiles into the program,
// must hold the same four drawings as the PNG files the Linux build uses.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "resources/Pictures.h"
#include "resources/PngDecoder.h"

namespace vorneka::pictures {
namespace {

// VORNEKA_SOURCE_DIR is pasted onto the path literal, so the file is read from the source tree; an
// unreadable file yields an empty vector, which the size check in the test turns into a failure.
std::vector<unsigned char> ReadIcoFile() {
  std::ifstream in(VORNEKA_SOURCE_DIR "/resources/vorneka.ico", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t Le16(const std::vector<unsigned char>& b, std::size_t at) { return b.at(at) | b.at(at + 1) << 8; }
// Little-endian, as ICO and DIB store numbers: bytes 28 00 00 00 read as 40. at() throws rather
// than read past the end.
std::uint32_t Le32(const std::vector<unsigned char>& b, std::size_t at) { return Le16(b, at) | Le16(b, at + 2) << 16; }

// An icon entry's picture: PNG-compressed, or a 32-bit bottom-up DIB whose
// height counts the colour rows and the mask rows together.
Image DecodeEntry(const std::vector<unsigned char>& file, std::size_t offset, std::size_t size) {
  const std::span<const unsigned char> bytes(file.data() + offset, size);
  if (size >= 8 && bytes[0] == 0x89 && bytes[1] == 'P') return DecodePng(bytes);
  EXPECT_EQ(Le32(file, offset), 40u) << "BITMAPINFOHEADER";
  // The stored height covers the colour rows and the mask rows, so a 32-pixel entry stores 64 and
  // half of it is kept.
  const int width = int(Le32(file, offset + 4)), height = int(Le32(file, offset + 8)) / 2;
  EXPECT_EQ(Le16(file, offset + 14), 32u) << "bits per pixel";
  EXPECT_EQ(Le32(file, offset + 16), 0u) << "uncompressed";
  Image image(width, height);
  const std::size_t pixels = offset + 40;
  // Only the colour rows are read, so only they must fit; the mask is ignored.
  if (pixels + std::size_t(width) * height * 4 > file.size()) {
    ADD_FAILURE() << "entry shorter than its pixels";
    return image;
  }
  // Rows are stored bottom-up, so file row 0 becomes image row height - 1; each pixel's four
  // little-endian bytes form one 32-bit value.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.At(x, height - 1 - y) = Le32(file, pixels + (std::size_t(y) * width + x) * 4);
  return image;
}

TEST(IconFile, HoldsTheFourDrawingsOfThePngFiles) {
  const std::vector<unsigned char> ico = ReadIcoFile();
  ASSERT_GE(ico.size(), 6u) << "cannot read resources/vorneka.ico";
  EXPECT_EQ(Le16(ico, 0), 0u);
  EXPECT_EQ(Le16(ico, 2), 1u) << "an icon, not a cursor";
  // ASSERT, not EXPECT, because the loop reads four 16-byte directory entries.
  ASSERT_EQ(Le16(ico, 4), 4u) << "entries";

  const int sizes[] = {16, 32, 48, 256};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(sizes[i]);
    // Entries follow the 6-byte header at 16 bytes each, so the 256 entry starts at 6 + 48 = 54.
    const std::size_t entry = 6 + 16 * std::size_t(i);
    // A size byte of 0 stands for 256.
    EXPECT_EQ(ico.at(entry) == 0 ? 256 : ico.at(entry), sizes[i]) << "width";
    EXPECT_EQ(ico.at(entry + 1) == 0 ? 256 : ico.at(entry + 1), sizes[i]) << "height";
    EXPECT_EQ(Le16(ico, entry + 6), 32u) << "bits per pixel";
    const std::size_t size = Le32(ico, entry + 8), offset = Le32(ico, entry + 12);
    ASSERT_LE(offset + size, ico.size());

    const Image fromIco = DecodeEntry(ico, offset, size);
    const Image fromPng = DecodePng(IconPng(sizes[i]));
    ASSERT_EQ(fromIco.Width(), fromPng.Width());
    ASSERT_EQ(fromIco.Height(), fromPng.Height());
    for (int y = 0; y < fromPng.Height(); ++y)
      for (int x = 0; x < fromPng.Width(); ++x) {
        const Pixel a = fromIco.At(x, y), b = fromPng.At(x, y);
        // The colour of a fully transparent pixel does not matter.
        ASSERT_TRUE(a == b || (AlphaOf(a) == 0 && AlphaOf(b) == 0)) << x << "," << y;
      }
  }
}

}  // namespace
}  // namespace vorneka::pictures
