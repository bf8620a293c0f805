// See Win32ScreenGrab.h.
#include "platform/win32/Win32ScreenGrab.h"

#include <windows.h>

#include <algorithm>

#include "core/Error.h"
#include "platform/win32/DibSection.h"

namespace vorneka::win32 {

namespace {

// The screen's device context, released on every way out.
class ScreenDc {
 public:
  ScreenDc() : dc_(GetDC(nullptr)) {
    if (!dc_) throw Error(u"Out of system resources");
  }
  ~ScreenDc() { ReleaseDC(nullptr, dc_); }
  ScreenDc(const ScreenDc&) = delete;
  ScreenDc& operator=(const ScreenDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HDC dc_;
};

}  // namespace

Image Win32ScreenGrab::Grab(const Rect& area) {
  DibSection dib(area.width, area.height);
  {
    ScreenDc screen;
    if (!BitBlt(dib.Dc(), 0, 0, area.width, area.height, screen.Get(), area.left, area.top, SRCCOPY))
      throw Error(u"Out of system resources");
  }
  GdiFlush();
  Image out(area.width, area.height);
  const ImageView view = dib.View();
  for (int y = 0; y < area.height; ++y) {
    const Pixel* src = view.Row(y);
    Pixel* dst = out.Row(y);
    // GDI leaves the fourth byte undefined; the picture is opaque.
    std::transform(src, src + area.width, dst, [](Pixel p) { return p | 0xFF000000u; });
  }
  return out;
}

}  // namespace vorneka::win32
