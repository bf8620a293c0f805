// Decodes each picture once, on first use; see Pictures.h.
#include "resources/Pictures.h"

#include "resources/EmbeddedFiles.h"
#include "resources/PngDecoder.h"

namespace vorneka::pictures {

// Built on the first call only; later calls return the same object, and if DecodePng throws
// nothing is stored, so the next call decodes again.
const Image& Hint() {
  static const Image image = DecodePng(files::HintPng());
  return image;
}

const Image& Banner() {
  static const Image image = DecodePng(files::BannerPng());
  return image;
}

const Image& ProgramPicture() {
  static const Image image = DecodePng(files::Icon48Png());
  return image;
}

const Image& TrayPicture() {
  static const Image image = DecodePng(files::Icon16Png());
  return image;
}

// The file's bytes undecoded; a size such as 24 reaches the default and gets an empty span.
std::span<const unsigned char> IconPng(int size) {
  switch (size) {
    case 16: return files::Icon16Png();
    case 32: return files::Icon32Png();
    case 48: return files::Icon48Png();
    case 256: return files::Icon256Png();
    default: return {};
  }
}

}  // namespace vorneka::pictures
