// See X11Screen.h.
#include "platform/linux/x11/X11Screen.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace vorneka::x11 {

Rect X11Screen::PrimaryScreen() {
  Refresh();
  return {0, 0, monitor_.width, monitor_.height};
}

int X11Screen::Dpi() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return 96;
  const long dpi = std::lround(screen->logicalDotsPerInch() * screen->devicePixelRatio());
  return dpi > 0 ? int(dpi) : 96;
}

void X11Screen::Refresh() {
  Display* dpy = display_.Get();
  monitor_ = {};
  display_.RootSize(monitor_.width, monitor_.height);
  int eventBase = 0, errorBase = 0;
  if (!XRRQueryExtension(dpy, &eventBase, &errorBase)) return;
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(dpy, display_.Root(), True, &count);
  if (monitors == nullptr) return;
  // The primary monitor; failing that, the first one RandR lists.
  int chosen = count > 0 ? 0 : -1;
  for (int i = 0; i < count; ++i) {
    if (monitors[i].primary) {
      chosen = i;
      break;
    }
  }
  if (chosen >= 0 && monitors[chosen].width > 0 && monitors[chosen].height > 0) {
    monitor_ = {monitors[chosen].x, monitors[chosen].y, monitors[chosen].width, monitors[chosen].height};
  }
  XRRFreeMonitors(monitors);
}

}  // namespace vorneka::x11
