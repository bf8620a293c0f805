// BMP writer; see BmpWriter.h. Rows are converted straight into a chunk of
// the file, so the picture is never copied whole.
#include "core/BmpWriter.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/Error.h"

namespace vorneka {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kHeadersSize = kFileHeaderSize + kInfoHeaderSize;
constexpr std::size_t kChunkBytes = 256 * 1024;  // a few dozen rows per write

void Put16(std::uint8_t* at, std::uint32_t v) {
  at[0] = std::uint8_t(v);
  at[1] = std::uint8_t(v >> 8);
}
void Put32(std::uint8_t* at, std::uint32_t v) {
  Put16(at, v);
  Put16(at + 2, v >> 16);
}

void PutHeaders(std::uint8_t* at, std::uint32_t width, std::uint32_t height, std::uint32_t imageSize) {
  // BITMAPFILEHEADER
  at[0] = 'B';
  at[1] = 'M';
  Put32(at + 2, std::uint32_t(kHeadersSize) + imageSize);  // file size
  Put32(at + 6, 0);                                        // reserved
  Put32(at + 10, std::uint32_t(kHeadersSize));             // offset of the pixels
  // BITMAPINFOHEADER
  std::uint8_t* info = at + kFileHeaderSize;
  Put32(info, std::uint32_t(kInfoHeaderSize));
  Put32(info + 4, width);
  Put32(info + 8, height);  // positive: rows bottom-up
  Put16(info + 12, 1);      // planes
  Put16(info + 14, 24);     // bits per pixel
  Put32(info + 16, 0);      // BI_RGB, uncompressed
  Put32(info + 20, imageSize);
  Put32(info + 24, 0);  // horizontal resolution: unspecified
  Put32(info + 28, 0);  // vertical resolution: unspecified
  Put32(info + 32, 0);  // colours used: none, no colour table
  Put32(info + 36, 0);  // important colours: all
}

}  // namespace

void WriteBmp(const Composition& picture, IByteSink& sink) {
  const int width = picture.Width();
  const int height = picture.Height();
  if (width <= 0 || height <= 0) throw Error(u"The picture is empty.");
  const std::uint64_t rowBytes = (std::uint64_t(width) * 3 + 3) & ~std::uint64_t(3);
  const std::uint64_t imageSize = rowBytes * std::uint64_t(height);
  if (kHeadersSize + imageSize > 0xFFFFFFFFu) throw Error(u"The picture is too large for a BMP file.");

  const std::size_t row = std::size_t(rowBytes);
  const std::size_t rowsPerChunk = std::max<std::size_t>(1, kChunkBytes / row);
  std::vector<std::uint8_t> chunk(kHeadersSize + rowsPerChunk * row);
  const std::size_t pixelBytes = std::size_t(width) * 3;
  PutHeaders(chunk.data(), std::uint32_t(width), std::uint32_t(height), std::uint32_t(imageSize));

  picture.AwaitRows(height);  // the file starts with the bottom row
  std::size_t used = kHeadersSize;
  for (int y = height - 1; y >= 0; --y) {
    std::uint8_t* out = chunk.data() + used;
    ComposeRow24(picture, y, RowOrder::kBgr, out);
    std::fill(out + pixelBytes, out + row, std::uint8_t(0));
    used += row;
    if (used + row > chunk.size() || y == 0) {
      sink.Write(chunk.data(), used);
      used = 0;
    }
  }
}

}  // namespace vorneka
