// See Win32ScreenGrab.h.
#include "platform/win32/Win32ScreenGrab.h"

#include <windows.h>

#include <memory>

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
  auto dib = std::make_shared<DibSection>(area.width, area.height);
  {
    ScreenDc screen;
    // The screen's device context spans the virtual screen, in its
    // coordinates: negative left of and above the primary.
    const Point origin = screen_.Origin();
    if (!BitBlt(dib->Dc(), 0, 0, area.width, area.height, screen.Get(), area.left + origin.x, area.top + origin.y,
                SRCCOPY))
      throw Error(u"Out of system resources");
  }
  GdiFlush();
  // The picture stays in the DIB section, which the image keeps: nothing is
  // copied. GDI leaves the fourth byte undefined; colours are the low 24
  // bits everywhere they are used.
  return Image(area.width, area.height, dib->View().pixels, dib);
}

}  // namespace vorneka::win32
