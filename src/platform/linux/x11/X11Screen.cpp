// See X11Screen.h.
#include "platform/linux/x11/X11Screen.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace vorneka::x11 {

// Makes origin_ the primary's top-left corner in root coordinates. For example, a 2560 x 1440
// primary at (1920, 0) gives origin (1920, 0) and returns {0, 0, 2560, 1440}.
Rect X11Screen::PrimaryScreen() {
  Refresh();
  overAll_ = false;
  origin_ = {monitor_.left, monitor_.top};
  return {0, 0, monitor_.width, monitor_.height};
}

// Each monitor is given scale 100. origin_ becomes their bounding box's corner until PrimaryScreen
// is called.
std::vector<vorneka::Monitor> X11Screen::AllMonitors() {
  Refresh();
  overAll_ = true;
  std::vector<vorneka::Monitor> monitors;
  for (const Rect& r : all_) monitors.push_back({r, 100});
  origin_ = ToBoundingBoxCorner(monitors);
  return monitors;
}

// Compares against the previous lookup, checking only what the last measure covered, as overAll_
// records.
bool X11Screen::Changed() {
  const Rect primary = monitor_;
  const std::vector<Rect> all = all_;
  Refresh();
  return overAll_ ? all_ != all : !(monitor_ == primary);
}

// Returns 96 when Qt has no primary screen or the product is not positive.
int X11Screen::Dpi() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return 96;
  const long dpi = std::lround(screen->logicalDotsPerInch() * screen->devicePixelRatio());
  return dpi > 0 ? int(dpi) : 96;
}

void X11Screen::Refresh() {
  Display* dpy = display_.Get();
  // The whole root window is the one monitor unless RandR lists a non-empty one.
  monitor_ = {};
  display_.RootSize(monitor_.width, monitor_.height);
  all_ = {monitor_};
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
  // An empty chosen monitor keeps the root-window fallback.
  if (chosen >= 0 && monitors[chosen].width > 0 && monitors[chosen].height > 0) {
    monitor_ = {monitors[chosen].x, monitors[chosen].y, monitors[chosen].width, monitors[chosen].height};
  }
  std::vector<Rect> all;
  for (int i = 0; i < count; ++i) {
    if (monitors[i].width > 0 && monitors[i].height > 0)
      all.push_back({monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height});
  }
  if (!all.empty()) all_ = std::move(all);
  XRRFreeMonitors(monitors);
}

}  // namespace vorneka::x11
