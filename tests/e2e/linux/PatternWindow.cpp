// A tiny X program that fills the screen with the known pattern (Pattern.h)
// and repaints whatever part of it is exposed, for as long as it runs. The
// end-to-end tests put it under the overlay and check the captures against
// it. Usage: e2e_pattern_window (on $DISPLAY).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "e2e/linux/Pattern.h"
#include "e2e/linux/ScreenColours.h"

int main() {
  Display* dpy = XOpenDisplay(nullptr);
  if (dpy == nullptr) {
    std::fprintf(stderr, "e2e_pattern_window: no display\n");
    return 1;
  }
  const int screen = DefaultScreen(dpy);
  const int width = DisplayWidth(dpy, screen);
  const int height = DisplayHeight(dpy, screen);
  XSetWindowAttributes attributes{};
  attributes.event_mask = ExposureMask;
  attributes.background_pixmap = None;
  const Window window = XCreateWindow(dpy, RootWindow(dpy, screen), 0, 0, unsigned(width), unsigned(height), 0,
                                      CopyFromParent, InputOutput, CopyFromParent, CWEventMask | CWBackPixmap,
                                      &attributes);
  XStoreName(dpy, window, "e2e pattern");

  // In the screen's own pixel layout, whatever its depth.
  Visual* visual = DefaultVisual(dpy, screen);
  XImage* image = XCreateImage(dpy, visual, unsigned(DefaultDepth(dpy, screen)), ZPixmap, 0, nullptr, unsigned(width),
                               unsigned(height), 32, 0);
  image->data = static_cast<char*>(std::malloc(std::size_t(image->bytes_per_line) * std::size_t(height)));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) XPutPixel(image, x, y, vorneka::e2e::ToScreen(visual, vorneka::e2e::PatternAt(x, y)));
  }
  const GC gc = XCreateGC(dpy, window, 0, nullptr);
  XMapWindow(dpy, window);
  for (;;) {
    XEvent event;
    XNextEvent(dpy, &event);
    if (event.type == Expose) {
      const XExposeEvent& e = event.xexpose;
      XPutImage(dpy, window, gc, image, e.x, e.y, e.x, e.y, unsigned(e.width), unsigned(e.height));
      XFlush(dpy);
    }
  }
}
