// See XDisplay.h.
#include <QAbstractEventDispatcher>
#include <QSocketNotifier>

#include "platform/linux/x11/XDisplay.h"

#include <X11/Xlib.h>

#include <cstdio>

namespace vorneka::x11 {
namespace {

// Xlib's error handler is one per process; it finds the connection's owner
// through this pointer.
XDisplay* g_owner = nullptr;
XErrorHandler g_previousHandler = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
  if (g_owner == nullptr || display != g_owner->Get()) {
    return g_previousHandler != nullptr ? g_previousHandler(display, error) : 0;
  }
  if (g_owner->NoteError(error->error_code)) return 0;
  char text[256] = {};
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "vorneka: X error %s (request %d.%d)\n", text, error->request_code, error->minor_code);
  return 0;
}

}  // namespace

std::unique_ptr<XDisplay> XDisplay::Open() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return nullptr;
  return std::unique_ptr<XDisplay>(new XDisplay(display));
}

XDisplay::XDisplay(Display* display)
    : display_(display), root_(DefaultRootWindow(display)), screen_(DefaultScreen(display)) {
  g_owner = this;
  g_previousHandler = XSetErrorHandler(&OnXError);
  notifier_ = std::make_unique<QSocketNotifier>(ConnectionNumber(display_), QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Dispatch(); });
  // Xlib buffers requests, and every round trip (or even a flush, with its
  // XCB transport) may read waiting events off the socket into its queue,
  // where the socket notifier no longer sees them. So before the loop sleeps:
  // send what is buffered, take in what has come, and handle it.
  if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, notifier_.get(), [this] {
      if (XPending(display_) > 0) Dispatch();
    });
  }
}

void XDisplay::RootSize(int& width, int& height) const {
  Window root = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  if (XGetGeometry(display_, root_, &root, &x, &y, &w, &h, &border, &depth) != 0) {
    width = int(w);
    height = int(h);
  } else {
    width = DisplayWidth(display_, screen_);
    height = DisplayHeight(display_, screen_);
  }
}

XDisplay::~XDisplay() {
  notifier_.reset();
  XCloseDisplay(display_);
  if (g_owner == this) {
    XSetErrorHandler(g_previousHandler);
    g_owner = nullptr;
  }
}

int XDisplay::AddListener(Listener listener, bool first) {
  const int token = nextToken_++;
  if (first) {
    listeners_.emplace(listeners_.begin(), token, std::move(listener));
    return token;
  }
  listeners_.emplace_back(token, std::move(listener));
  return token;
}

void XDisplay::RemoveListener(int token) {
  std::erase_if(listeners_, [token](const auto& entry) { return entry.first == token; });
}

int XDisplay::Trapped(const std::function<void()>& f) {
  XSync(display_, False);  // errors of earlier requests are not this trap's
  trapping_ = true;
  trappedError_ = 0;
  f();
  XSync(display_, False);
  trapping_ = false;
  return trappedError_;
}

void XDisplay::Dispatch() {
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    const auto listeners = listeners_;  // a listener may add or remove others
    for (const auto& [token, listener] : listeners) {
      if (listener(event)) break;
    }
  }
}

bool XDisplay::NoteError(int errorCode) {
  if (!trapping_) return false;
  if (trappedError_ == 0) trappedError_ = errorCode;
  return true;
}

}  // namespace vorneka::x11
