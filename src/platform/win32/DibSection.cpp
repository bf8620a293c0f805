// See DibSection.h.
#include "platform/win32/DibSection.h"

#include "core/Error.h"

namespace vorneka::win32 {

BITMAPINFO TopDownInfo32(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // negative: the first row is the top row
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

DibSection::DibSection(int width, int height) : width_(width), height_(height) {
  const BITMAPINFO info = TopDownInfo32(width, height);
  void* bits = nullptr;
  dc_ = CreateCompatibleDC(nullptr);
  // The DIB is created on the memory DC; bits receives its pixel memory, which the bitmap owns.
  if (dc_) bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dc_ || !bitmap_) {
    if (dc_) DeleteDC(dc_);
    // The destructor does not run after a throw, so the DC is freed here; no bitmap exists on this
    // path.
    throw Error(u"Out of system resources");
  }
  bits_ = static_cast<Pixel*>(bits);
  oldBitmap_ = SelectObject(dc_, bitmap_);
}

DibSection::~DibSection() {
  // A bitmap still selected into a DC cannot be deleted, so the DC's original bitmap goes back
  // first.
  SelectObject(dc_, oldBitmap_);
  DeleteObject(bitmap_);
  DeleteDC(dc_);
}

}  // namespace vorneka::win32
