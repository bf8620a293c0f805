// The program's own Xlib connection, beside Qt's. Key grabs, the overlay
// window and screen reads need requests Qt does not offer;
// their events are read here whenever the connection's socket has data (and
// before the event loop sleeps), so nothing polls.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/linux/x11/XTypes.h"

class QSocketNotifier;

namespace vorneka::x11 {

class XDisplay {
 public:
  // Receives every event read from the connection; returns true when it
  // consumed the event.
  using Listener = std::function<bool(const XEvent&)>;

  // nullptr when no X display can be opened.
  static std::unique_ptr<XDisplay> Open();
  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  Display* Get() const { return display_; }
  Window Root() const { return root_; }
  int ScreenNumber() const { return screen_; }
  // The root window's size as the server has it now. Xlib's DisplayWidth and
  // DisplayHeight keep the size at connection time, which goes stale when
  // the screen grows (a monitor plugged in, a laptop docked).
  void RootSize(int& width, int& height) const;

  // Listeners are called in the order added; one added first is called
  // before all others. The token removes one again.
  int AddListener(Listener listener, bool first = false);
  void RemoveListener(int token);

  // Runs f and waits for the server to answer everything it sent; returns the
  // first X error code those requests raised (0 when none). Errors outside a
  // trap are reported on stderr and otherwise ignored: a request that fails
  // must not end the program, as Xlib's default handler would.
  int Trapped(const std::function<void()>& f);

  // Reads and dispatches whatever events are already waiting.
  void Dispatch();

  // For the process's Xlib error handler: true when a trap took the error.
  bool NoteError(int errorCode);

 private:
  explicit XDisplay(Display* display);

  Display* display_;
  Window root_;
  int screen_;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextToken_ = 1;
  int trappedError_ = 0;
  bool trapping_ = false;
};

}  // namespace vorneka::x11
