// Turns a picture with straight alpha (the tray picture) into an icon handle.
#pragma once

#include <windows.h>

#include "core/Image.h"

namespace vorneka::win32 {

// An icon of the picture's size; the caller destroys it with DestroyIcon.
// Returns null when GDI cannot make it (the tray then shows no picture).
HICON IconFromImage(const Image& picture);

}  // namespace vorneka::win32
