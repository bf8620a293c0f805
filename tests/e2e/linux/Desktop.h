// The test's side of a virtual X display: a private Xvfb, and a connection
// through which a test plays the user (XTest pointer and keys), reads the
// screen's pixels and finds the program's windows.
#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/Image.h"

namespace vorneka::e2e {

// Xvfb on a free display number, 24 bits deep unless told, ended with the
// object.
class VirtualDisplay {
 public:
  VirtualDisplay(int width = 1920, int height = 1080, int depth = 24);
  // A screen that can grow while clients are connected, as a real one does
  // when a monitor is plugged in: Xephyr in a window of a private Xvfb
  // (Xvfb's own screen keeps its size).
  struct Resizable {};
  VirtualDisplay(Resizable, int width, int height);
  ~VirtualDisplay();

  // Resizable only: makes the screen width x height and waits until its
  // root window has that size; false when it does not come about.
  bool Resize(int width, int height);
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  const std::string& Name() const { return name_; }  // ":N"
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  std::string name_;
  int pid_ = 0;
  int width_;
  int height_;
  std::unique_ptr<VirtualDisplay> host_;  // Xephyr's
};

class Desktop {
 public:
  explicit Desktop(const VirtualDisplay& display);
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  Display* Get() const { return dpy_; }

  // ---- Monitors ----
  struct Monitor {
    Rect bounds;  // root coordinates
    bool primary = false;
  };
  // Splits the screen into these RandR monitors (the first takes the
  // screen's output, so they are all there are), replacing those set
  // before, and sends RandR's notices of a change as a monitor plugged in
  // does; false when the server does not list them so.
  bool SetMonitors(const std::vector<Monitor>& monitors);

  // ---- What the screen shows ----
  Pixel PixelAt(int x, int y);
  Image Grab(const Rect& area);

  // ---- The user's hands ----
  void MoveTo(int x, int y);
  void Button(int button, bool down);
  void Click(int button);
  void Key(unsigned long keysym, bool down);
  // A key by its keycode, whatever symbol the layout gives it.
  void KeyByCode(unsigned code, bool down);
  // Presses the keys in order and releases them in reverse: Tap({XK_Control_L, XK_p}).
  void Tap(const std::vector<unsigned long>& keysyms);

  // True when another client holds a grab of keysym with exactly modifiers
  // on the root window (a trial grab of ours fails): how the test sees
  // that the program registered a hot key.
  bool KeyGrabbedElsewhere(unsigned long keysym, unsigned modifiers);

  // ---- Windows ----
  // The first window, depth first from the root, that matches; only among
  // viewable ones unless told otherwise.
  std::optional<Window> FindWindow(const std::function<bool(Window)>& matches, bool viewableOnly = true);
  // Root coordinates and size of a window.
  Rect Geometry(Window window);
  std::string Name(Window window);      // _NET_WM_NAME, else WM_NAME
  std::string ClassName(Window window); // WM_CLASS's class part
  int Pid(Window window);              // _NET_WM_PID, 0 when unset
  bool OverrideRedirect(Window window);
  Window Parent(Window window);
  Window Root() const { return root_; }
  // Gives window the keyboard focus (there is no window manager to do it).
  void Focus(Window window);
  // The message box of process pid captioned title: a managed (not
  // override-redirect) window, unlike the program's menu and tray icon,
  // which carry the same caption.
  std::optional<Window> FindMessageBox(int pid, const std::string& title);
  // Presses Enter on a message box until it goes (a box just mapped may
  // not take keys yet); false when it stays.
  bool Dismiss(Window box);

 private:
  Display* dpy_;
  Window root_;
};

}  // namespace vorneka::e2e
