// Decoding of the embedded PNG files into the program's one image type.
// Kept apart from Pictures.cpp so the decoder (stb_image) stays behind one
// small function.
#pragma once

#include <span>

#include "core/Image.h"

namespace vorneka::pictures {

// Decodes a PNG file into 0xAARRGGBB pixels with straight alpha; a file
// without alpha comes out opaque. Throws vorneka::Error when the bytes are
// not a PNG file it can read.
Image DecodePng(std::span<const unsigned char> png);

}  // namespace vorneka::pictures
