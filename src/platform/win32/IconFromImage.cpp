// See IconFromImage.h.
#include "platform/win32/IconFromImage.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "platform/win32/DibSection.h"
#include "platform/win32/LayoutWindows.h"

namespace vorneka::win32 {

HICON IconFromImage(const Image& picture) {
  const int w = picture.Width();
  const int h = picture.Height();
  // An empty picture gives no icon; a null result also comes from any GDI failure below.
  if (w <= 0 || h <= 0) return nullptr;
  // A 32-bit colour bitmap with alpha is drawn with its alpha channel; the
  // monochrome mask must still exist and is all zeros (nothing masked out).
  const BITMAPINFO info = TopDownInfo32(w, h);
  void* bits = nullptr;
  // A top-down 32-bit DIB has rows of exactly w pixels with no padding, so each Image row copies
  // straight to offset y*w.
  HBITMAP colour = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!colour) return nullptr;
  for (int y = 0; y < h; ++y) {
    const Pixel* src = picture.Row(y);
    std::copy(src, src + w, static_cast<Pixel*>(bits) + std::size_t(y) * std::size_t(w));
  }
  // Monochrome bitmap rows are padded to 16 bits: w = 20 gives (35/16)*2 = 4 bytes per row.
  const std::vector<unsigned char> zeros(std::size_t((w + 15) / 16 * 2) * std::size_t(h), 0);
  HBITMAP mask = CreateBitmap(w, h, 1, 1, zeros.data());
  HICON icon = nullptr;
  if (mask) {
    ICONINFO ii{};
    ii.fIcon = TRUE;
    ii.hbmColor = colour;
    ii.hbmMask = mask;
    icon = CreateIconIndirect(&ii);  // copies both bitmaps
    DeleteObject(mask);
  }
  // The icon holds its own copies, so the colour bitmap is freed whether or not an icon was made.
  DeleteObject(colour);
  return icon;
}

HICON LoadIconAt(HINSTANCE module, int resourceId, int size) {
  // LoadImageW returns the resource's icon at size x size pixels, or null when it cannot be
  // loaded.
  return static_cast<HICON>(
      LoadImageW(module, MAKEINTRESOURCEW(resourceId), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

HICON LoadSmallIcon(HINSTANCE module, int resourceId) {
  // This is the small-icon width at the system DPI, not at a particular window's.
  return LoadIconAt(module, resourceId, GetSystemMetrics(SM_CXSMICON));
}

HICON LoadSmallIconFor(HINSTANCE module, int resourceId, HWND window) {
  using MetricsForDpiFn = int(WINAPI*)(int, UINT);
  // Looked up at run time, once per process; it is null where user32 lacks the function, and then
  // the fallback below runs.
  static const auto metricsForDpi = reinterpret_cast<MetricsForDpiFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi")));
  // Common controls 6 has it (the manifest's, already loaded); the
  // toolchain's import library does not.
  using ScaleDownFn = HRESULT(WINAPI*)(HINSTANCE, PCWSTR, int, int, HICON*);
  static const auto scaleDown = reinterpret_cast<ScaleDownFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"comctl32.dll"), "LoadIconWithScaleDown")));
  HICON icon = nullptr;
  if (metricsForDpi && scaleDown) {
    // The small-icon size for window's DPI, as DpiOf reports it.
    const int size = metricsForDpi(SM_CXSMICON, UINT(DpiOf(window)));
    if (FAILED(scaleDown(module, MAKEINTRESOURCEW(resourceId), size, size, &icon))) icon = nullptr;
  }
  // The fallback: the system's small size, also used when loading with scale-down failed.
  if (!icon && FAILED(LoadIconMetric(module, MAKEINTRESOURCEW(resourceId), LIM_SMALL, &icon))) icon = nullptr;
  return icon;
}

}  // namespace vorneka::win32
