// The one place that includes stb_image, configured for what the program
// needs: PNG from memory only. StbImage.c holds its implementation.
#pragma once

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>
