// A 32-bit top-down DIB section selected into its own memory device context:
// the one bridge between GDI and the program's Image. Its pixels have the
// Image layout (0xAARRGGBB, blue first in memory), so a row copies as is.
#pragma once

#include <windows.h>

#include "core/Image.h"

namespace vorneka::win32 {

class DibSection {
 public:
  // Throws vorneka::Error when GDI has no resources left for it.
  DibSection(int width, int height);
  ~DibSection();
  DibSection(const DibSection&) = delete;
  DibSection& operator=(const DibSection&) = delete;

  HDC Dc() const { return dc_; }
  HBITMAP Bitmap() const { return bitmap_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The pixels; call GdiFlush() before reading what GDI has drawn.
  ImageView View() const { return {bits_, width_, height_, width_}; }

 private:
  int width_;
  int height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
  Pixel* bits_ = nullptr;
};

// Header of a 32-bit top-down DIB of the given size (for CreateDIBSection,
// SetDIBits, GetDIBits and StretchDIBits).
BITMAPINFO TopDownInfo32(int width, int height);

}  // namespace vorneka::win32
