// See X11ScreenGrab.h.
#include "platform/linux/x11/X11ScreenGrab.h"

#include "core/Error.h"

namespace vorneka::x11 {

// The area is shifted from the form's coordinates to the root window's by origin_(), which is
// asked at each call. A failed read throws.
Image X11ScreenGrab::Grab(const Rect& area) {
  const Point origin = origin_();
  Image out;
  if (!reader_.Read({area.left + origin.x, area.top + origin.y, area.width, area.height}, out)) {
    throw Error(u"Out of system resources");
  }
  return out;
}

// Applies the same shift, but only starts the read: the caller waits on read.arrival for rows of
// read.image.
ScreenRead X11ScreenGrab::Begin(const Rect& area) {
  const Point origin = origin_();
  ScreenRead read;
  if (!reader_.Begin({area.left + origin.x, area.top + origin.y, area.width, area.height}, read.image, read.arrival)) {
    throw Error(u"Out of system resources");
  }
  return read;
}

}  // namespace vorneka::x11
