#include "core/JpegWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>


#include "core/Error.h"
#include "fakes/JpegReader.h"
#include "fakes/MemorySink.h"

namespace vorneka {
namespace {

// ---- Reading the file back -------------------------------------------------

struct Segment {
  std::uint8_t marker;
  std::vector<std::uint8_t> payload;
};

// The marker segments from SOI up to and including SOS.
std::vector<Segment> HeaderSegments(const std::vector<std::uint8_t>& b) {
  std::vector<Segment> segments;
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return segments;
  std::size_t at = 2;
  while (at + 4 <= b.size() && b[at] == 0xFF) {
    const std::uint8_t marker = b[at + 1];
    const std::size_t length = std::size_t(b[at + 2]) << 8 | b[at + 3];
    if (length < 2 || at + 2 + length > b.size()) break;
    segments.push_back({marker, {b.begin() + std::ptrdiff_t(at + 4), b.begin() + std::ptrdiff_t(at + 2 + length)}});
    at += 2 + length;
    if (marker == 0xDA) break;
  }
  return segments;
}

int Distance(Pixel a, Pixel b) {
  return std::max({std::abs(RedOf(a) - RedOf(b)), std::abs(GreenOf(a) - GreenOf(b)), std::abs(BlueOf(a) - BlueOf(b))});
}

// ---- A known screen ----------------------------------------------------------

// Solid 16 x 16 blocks (one block of MCUs each at 4:2:0), so a colour is not
// blurred by the halved chroma away from the block edges.
constexpr int kBlock = 16;
const Pixel kPalette[] = {kRed, kLime, Rgb(0, 0, 255), kWhite, kBlack, Rgb(128, 128, 128),
                          Rgb(255, 255, 0), Rgb(0, 255, 255), Rgb(255, 0, 255), Rgb(171, 171, 171),
                          Rgb(40, 90, 200), Rgb(250, 128, 10)};
constexpr int kColumns = 4, kRows = 3;

Image Palette() {
  Image screen(kColumns * kBlock, kRows * kBlock);
  for (int i = 0; i < kColumns * kRows; ++i)
    screen.FillRect(i % kColumns * kBlock, i / kColumns * kBlock, kBlock, kBlock, kPalette[i]);
  return screen;
}

std::vector<std::uint8_t> Encode(Image& screen, Image* over = nullptr) {
  MemorySink sink;
  WriteJpeg({screen.View(), over ? over->View() : ImageView{}}, sink);
  return sink.bytes;
}

// ---- The file ----------------------------------------------------------------

TEST(JpegWriter, ColoursSurviveWithinTheToleranceOfQuality100) {
  Image screen = Palette();
  // Two blocks carry a stroke of the overlay: it must come out red.
  Image over(screen.Width(), screen.Height(), kLime);
  over.FillRect(kBlock, 0, kBlock, kBlock, kRed);
  over.FillRect(3 * kBlock, 2 * kBlock, kBlock, kBlock, kRed);
  const auto decoded = DecodeJpeg(Encode(screen, &over));
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->Width(), screen.Width());
  ASSERT_EQ(decoded->Height(), screen.Height());
  for (int i = 0; i < kColumns * kRows; ++i) {
    const int left = i % kColumns * kBlock, top = i / kColumns * kBlock;
    const bool stroke = i == 1 || i == kColumns * kRows - 1;
    const Pixel expected = stroke ? kRed : kPalette[i];
    // Away from the block's edge, where the decoder's chroma interpolation
    // reaches into the neighbouring block.
    for (int y = top + 4; y < top + kBlock - 4; ++y)
      for (int x = left + 4; x < left + kBlock - 4; ++x)
        ASSERT_LE(Distance(decoded->At(x, y), expected), 2) << "block " << i << " at " << x << "," << y;
  }
}

TEST(JpegWriter, OddSizesAreKeptAndEveryRowIsWritten) {
  // Sizes that are not multiples of the 16-pixel MCU, and a height beyond one batch of rows.
  for (auto [width, height] : {std::pair{1, 1}, std::pair{17, 3}, std::pair{5, 41}}) {
    Image screen(width, height, kWhite);
    screen.FillRect(0, height - 1, width, 1, kBlack);  // the last row must arrive
    const auto decoded = DecodeJpeg(Encode(screen));
    ASSERT_TRUE(decoded) << width << "x" << height;
    EXPECT_EQ(decoded->Width(), width);
    EXPECT_EQ(decoded->Height(), height);
    EXPECT_LE(Distance(decoded->At(width - 1, height - 1), kBlack), 2) << width << "x" << height;
  }
}

TEST(JpegWriter, HeadersAreBaselineJfifWithUnitQuantisationAndStandardTables) {
  Image screen = Palette();
  const auto bytes = Encode(screen);
  const auto segments = HeaderSegments(bytes);
  ASSERT_FALSE(segments.empty());
  ASSERT_EQ(segments.back().marker, 0xDA) << "no scan";

  std::map<std::uint8_t, int> seen;
  std::map<int, std::array<std::uint8_t, 16>> huffmanCounts;
  for (const Segment& s : segments) {
    ++seen[s.marker];
    const auto& p = s.payload;
    switch (s.marker) {
      case 0xE0: {  // APP0: JFIF 1.01, density unit 0, density 1 x 1, no thumbnail
        const std::vector<std::uint8_t> jfif = {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
        EXPECT_EQ(p, jfif);
        break;
      }
      case 0xDB:  // DQT: every table, every entry 1
        for (std::size_t at = 0; at < p.size();) {
          const bool wide = (p[at] >> 4) != 0;
          const std::size_t entries = 64 * (wide ? 2 : 1);
          ASSERT_LE(at + 1 + entries, p.size());
          for (std::size_t k = 0; k < 64; ++k) {
            const int value = wide ? (p[at + 1 + 2 * k] << 8 | p[at + 2 + 2 * k]) : p[at + 1 + k];
            EXPECT_EQ(value, 1) << "table " << (p[at] & 15) << " entry " << k;
          }
          at += 1 + entries;
        }
        break;
      case 0xC0: {  // SOF0: 8 bits, the picture's size, 3 components 2x2 / 1x1 / 1x1
        ASSERT_EQ(p.size(), 6u + 3 * 3);
        EXPECT_EQ(p[0], 8);
        EXPECT_EQ(p[1] << 8 | p[2], screen.Height());
        EXPECT_EQ(p[3] << 8 | p[4], screen.Width());
        EXPECT_EQ(p[5], 3);
        EXPECT_EQ(p[7], 0x22);
        EXPECT_EQ(p[10], 0x11);
        EXPECT_EQ(p[13], 0x11);
        break;
      }
      case 0xC4:  // DHT
        for (std::size_t at = 0; at + 17 <= p.size();) {
          std::array<std::uint8_t, 16> counts;
          std::copy_n(p.begin() + std::ptrdiff_t(at + 1), 16, counts.begin());
          huffmanCounts[p[at]] = counts;
          int values = 0;
          for (std::uint8_t c : counts) values += c;
          at += 17 + std::size_t(values);
        }
        break;
      default:
        break;
    }
  }
  // Exactly these markers: no COM, no APPn but APP0, no restart interval,
  // no other frame type.
  const std::map<std::uint8_t, int> expected = {{0xC0, 1}, {0xC4, seen[0xC4]}, {0xDA, 1}, {0xDB, seen[0xDB]}, {0xE0, 1}};
  EXPECT_EQ(seen, expected);
  // The standard tables of the JPEG standard's Annex K, not optimised ones.
  const std::map<int, std::array<std::uint8_t, 16>> standard = {
      {0x00, {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
      {0x01, {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0}},
      {0x10, {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d}},
      {0x11, {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77}},
  };
  EXPECT_EQ(huffmanCounts, standard);
  // One scan and no restart markers in the coded data (which never holds
  // 0xFF followed by anything but 0 or a marker), then EOI.
  int scans = 0, restarts = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] != 0xFF) continue;
    scans += bytes[i + 1] == 0xDA;
    restarts += bytes[i + 1] >= 0xD0 && bytes[i + 1] <= 0xD7;
  }
  EXPECT_EQ(scans, 1);
  EXPECT_EQ(restarts, 0);
  EXPECT_EQ(bytes[bytes.size() - 2], 0xFF);
  EXPECT_EQ(bytes.back(), 0xD9);
}

// ---- Failures ----------------------------------------------------------------

TEST(JpegWriter, AnEmptyPictureIsTheEncodersError) {
  Image empty(0, 7);
  MemorySink sink;
  try {
    WriteJpeg({empty.View(), {}}, sink);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.Text().rfind(u"JPEG encoder: ", 0), 0u);
  }
}

TEST(JpegWriter, TheSinksErrorComesOutUnchanged) {
  // The sink fails on the last flush of a small file, and in the middle of a
  // large one, while libjpeg is still encoding.
  Image small = Palette();
  Image noise(1024, 768);
  std::uint32_t seed = 12345;
  for (int y = 0; y < noise.Height(); ++y)
    for (int x = 0; x < noise.Width(); ++x) noise.At(x, y) = 0xFF000000u | ((seed = seed * 1664525u + 1013904223u) >> 8);
  struct Case {
    Image* picture;
    std::size_t room;
  };
  for (const Case c : {Case{&small, 0}, Case{&noise, 300000}}) {
    MemorySink sink(c.room);
    try {
      WriteJpeg({c.picture->View(), {}}, sink);
      FAIL() << "no error with room for " << c.room;
    } catch (const Error& e) {
      EXPECT_EQ(e.Text(), u"No space left on device");
    }
    EXPECT_EQ(sink.bytes.size(), c.room);
  }
}

}  // namespace
}  // namespace vorneka
