// See Win32Clipboard.h.
#include "platform/win32/Win32Clipboard.h"

#include "core/Error.h"
#include "platform/win32/DibSection.h"

namespace vorneka::win32 {

namespace {

constexpr char16_t kCannotOpen[] = u"Cannot open clipboard";

// A bitmap in the screen's own format holding the picture's colours.
HBITMAP MakeDeviceBitmap(const Image& picture) {
  HDC screen = GetDC(nullptr);
  if (!screen) throw Error(u"Out of system resources");
  HBITMAP bitmap = CreateCompatibleBitmap(screen, picture.Width(), picture.Height());
  const BITMAPINFO info = TopDownInfo32(picture.Width(), picture.Height());
  const bool filled = bitmap && SetDIBits(screen, bitmap, 0, UINT(picture.Height()), picture.Data(), &info,
                                          DIB_RGB_COLORS) == picture.Height();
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
