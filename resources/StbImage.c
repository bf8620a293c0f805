/* stb_image's implementation in a translation unit of its own, so its code
   is compiled once and with its warnings silenced (see CMakeLists.txt). */
#define STB_IMAGE_IMPLEMENTATION
#include "resources/StbImage.h"
