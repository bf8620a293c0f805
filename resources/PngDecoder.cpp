// PNG to Image through stb_image; see PngDecoder.h.
#include "resources/PngDecoder.h"

#include <climits>
#include <memory>
#include <string>

#include "core/Error.h"
#include "resources/StbImage.h"

namespace vorneka::pictures {

Image DecodePng(std::span<const unsigned char> png) {
  // stb_image takes the length as int, so longer spans are refused before the cast.
  if (png.empty() || png.size() > std::size_t(INT_MAX))
    throw Error(u"Встроенный рисунок повреждён.");
  int width = 0, height = 0, channels = 0;
  // Requesting 4 channels yields RGBA whatever the file holds; stbi_image_free releases it even
  // when a throw follows.
  const std::unique_ptr<unsigned char, void (*)(void*)> rgba(
      stbi_load_from_memory(png.data(), int(png.size()), &width, &height, &channels, 4),
      stbi_image_free);
  if (!rgba || width <= 0 || height <= 0) throw Error(u"Встроенный рисунок повреждён.");

  Image image(width, height);
  const unsigned char* p = rgba.get();
  for (int y = 0; y < height; ++y) {
    Pixel* row = image.Row(y);
    // Source bytes are R, G, B, A with no row padding; Argb takes alpha first.
    for (int x = 0; x < width; ++x, p += 4) row[x] = Argb(p[3], p[0], p[1], p[2]);
  }
  return image;
}

}  // namespace vorneka::pictures
