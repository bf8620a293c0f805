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

  std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = vorneka::e2e::PatternAt(x, y);
  }
  XImage* image = XCreateImage(dpy, DefaultVisual(dpy, screen), unsigned(DefaultDepth(dpy, screen)), ZPixmap, 0,
                               reinterpret_cast<char*>(pixels.data()), unsigned(width), unsigned(height), 32, 0);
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
