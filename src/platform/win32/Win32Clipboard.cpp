// See Win32Clipboard.h.
#include "platform/win32/Win32Clipboard.h"

#include <algorithm>
#include <vector>

#include "core/Error.h"
#include "platform/win32/DibSection.h"

namespace vorneka::win32 {

namespace {

constexpr char16_t kCannotOpen[] = u"Cannot open clipboard";

// A bitmap in the screen's own format holding the picture's colours, every
// pixel opaque. The alpha of the picture's pixels is not theirs to give
// (strokes carry 255, the rest 0), and the clipboard's DIB formats, made
// from this bitmap, pass it on: programs that honour a 32-bit DIB's alpha
// would paste only the strokes. Filled in bands, so the opaque copy costs
// a band's memory, not the picture's.
HBITMAP MakeDeviceBitmap(const Image& picture) {
  const int width = picture.Width(), height = picture.Height();
  HDC screen = GetDC(nullptr);
  if (!screen) throw Error(u"Out of system resources");
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  // Bottom-up, so a band is its scan lines from the bitmap's foot.
  BITMAPINFO info = TopDownInfo32(width, height);
  info.bmiHeader.biHeight = height;
  constexpr int kBandRows = 64;
  std::vector<Pixel> band(std::size_t(width) * std::size_t(std::min(kBandRows, height)));
  bool filled = bitmap != nullptr;
  for (int top = 0; filled && top < height; top += kBandRows) {
    const int rows = std::min(kBandRows, height - top);
    for (int k = 0; k < rows; ++k) {
      const Pixel* src = picture.Row(top + rows - 1 - k);
      Pixel* dst = band.data() + std::size_t(k) * std::size_t(width);
      for (int x = 0; x < width; ++x) dst[x] = src[x] | 0xFF000000u;
    }
    filled = SetDIBits(screen, bitmap, UINT(height - top - rows), UINT(rows), band.data(), &info, DIB_RGB_COLORS) ==
             rows;
  }
  ReleaseDC(nullptr, screen);
  if (!filled) {
    if (bitmap) DeleteObject(bitmap);
    throw Error(u"Out of system resources");
  }
  return bitmap;
}

// Another program (clipboard history, a manager, a remote desktop) may hold
// the clipboard for a moment; trying for about a second spares the user an
// error box for that. Counted in time, not tries: a busy machine makes each
// try slower.
bool OpenWithRetries(HWND owner) {
  constexpr ULONGLONG kPatienceMs = 1000;
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    if (OpenClipboard(owner)) return true;
    if (GetTickCount64() - start >= kPatienceMs) return false;
    Sleep(10);
  }
}

}  // namespace

void Win32Clipboard::SetImage(const Image& picture) {
  // Made before the clipboard is touched, so a failure leaves its former
  // content in place.
  HBITMAP bitmap = MakeDeviceBitmap(picture);
  if (!OpenWithRetries(owner_)) {
    DeleteObject(bitmap);
    throw Error(kCannotOpen);
  }
  EmptyClipboard();
  const bool given = SetClipboardData(CF_BITMAP, bitmap) != nullptr;
  CloseClipboard();
  if (!given) {
    DeleteObject(bitmap);  // still ours: the clipboard did not take it
    throw Error(kCannotOpen);
  }
}

}  // namespace vorneka::win32
