// Turns a picture with straight alpha (the tray picture) into an icon handle,
// and loads the program's own icon resources at a given size.
#pragma once

#include <windows.h>

#include "core/Image.h"

namespace vorneka::win32 {

// An icon of the picture's size; the caller destroys it with DestroyIcon.
// Returns null when GDI cannot make it (the tray then shows no picture).
HICON IconFromImage(const Image& picture);

// The icon resource id of module at size x size pixels, the frame of that
// size when the icon has one; destroyed with DestroyIcon. Null when missing.
HICON LoadIconAt(HINSTANCE module, int resourceId, int size);

// The same at the system's small-icon size (SM_CXSMICON: 16 at 100 %, 20,
// 24 and 32 at 125, 150 and 200 %), the size the notification area shows.
HICON LoadSmallIcon(HINSTANCE module, int resourceId);

// The same at the small-icon size for window's display as it is now
// (GetSystemMetricsForDpi where the system has it: SM_CXSMICON stays at the
// scale the session started with), scaled down from a larger frame when
// the icon has none of that size (LoadIconWithScaleDown, else
// LoadIconMetric).
HICON LoadSmallIconFor(HINSTANCE module, int resourceId, HWND window);

}  // namespace vorneka::win32
