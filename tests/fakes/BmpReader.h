// Reads back a 24-bit BMP file by hand, field by field, so tests check the
// bytes the writer produced rather than what a lenient decoder accepts.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/Image.h"

namespace vorneka {

struct BmpFile {
  std::uint32_t fileSize = 0, pixelOffset = 0, infoSize = 0, compression = 0, imageSize = 0, coloursUsed = 0;
  std::int32_t width = 0, height = 0;
  std::uint16_t planes = 0, bitsPerPixel = 0;
  bool paddingIsZero = true;
  Image pixels;  // top row first, alpha 0xFF
};

// Reads the headers and the bottom-up, 4-byte padded rows; nullopt when the
// bytes are too short for what the headers say or do not start with "BM".
inline std::optional<BmpFile> ReadBmp(const std::vector<std::uint8_t>& b) {
  auto u16 = [&](std::size_t at) { return std::uint16_t(b[at] | b[at + 1] << 8); };
  auto u32 = [&](std::size_t at) { return std::uint32_t(u16(at)) | std::uint32_t(u16(at + 2)) << 16; };
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
  BmpFile f;
  f.fileSize = u32(2);
  f.pixelOffset = u32(10);
  f.infoSize = u32(14);
  f.width = std::int32_t(u32(18));
  f.height = std::int32_t(u32(22));
  f.planes = u16(26);
  f.bitsPerPixel = u16(28);
  f.compression = u32(30);
  f.imageSize = u32(34);
  f.coloursUsed = u32(46);
  if (f.width <= 0 || f.height <= 0 || f.bitsPerPixel != 24) return std::nullopt;
  const std::size_t row = (std::size_t(f.width) * 3 + 3) / 4 * 4;
  if (b.size() < f.pixelOffset + row * std::size_t(f.height)) return std::nullopt;
  f.pixels = Image(f.width, f.height);
  for (int y = 0; y < f.height; ++y) {
    const std::uint8_t* src = b.data() + f.pixelOffset + row * std::size_t(f.height - 1 - y);
    for (int x = 0; x < f.width; ++x) f.pixels.At(x, y) = Rgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
    for (std::size_t p = std::size_t(f.width) * 3; p < row; ++p) f.paddingIsZero = f.paddingIsZero && src[p] == 0;
  }
  return f;
}

}  // namespace vorneka
