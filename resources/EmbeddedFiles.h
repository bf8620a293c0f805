// The committed PNG files, byte for byte, as compiled into the library. The
// definitions are generated at build time by EmbedFiles.cmake from the files
// named in resources/CMakeLists.txt.
#pragma once

#include <span>

namespace vorneka::pictures::files {

std::span<const unsigned char> HintPng();
std::span<const unsigned char> BannerPng();
std::span<const unsigned char> Icon16Png();
std::span<const unsigned char> Icon32Png();
std::span<const unsigned char> Icon48Png();
std::span<const unsigned char> Icon256Png();

}  // namespace vorneka::pictures::files
