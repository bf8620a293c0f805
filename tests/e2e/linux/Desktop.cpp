// See Desktop.h.
#include "e2e/linux/Desktop.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>
#include <signal.h>

#include <cstdio>
#include <stdexcept>

#include "e2e/linux/ScreenColours.h"
#include "e2e/linux/Wait.h"

namespace vorneka::e2e {
namespace {

// Holds the code of the last X error the handler saw. Callers zero it, XSync so that any error for
// their request has arrived, then read it. RecordError returns 0 and keeps nothing else, so an
// error such as BadAccess or BadWindow is only recorded and does not end the test, as Xlib's
// default handler would.
int g_lastError = 0;
int RecordError(Display*, XErrorEvent* error) {
  g_lastError = error->error_code;
  return 0;
}

}  // namespace

// Runs scripts/xvfb-start with the geometry as "WIDTHxHEIGHTxDEPTH", for example "1920x1080x24".
// It expects the script to print the display name and then the server's pid; if both cannot be
// read, it throws.
VirtualDisplay::VirtualDisplay(int width, int height, int depth) : width_(width), height_(height) {
  const std::string command = std::string(VORNEKA_SOURCE_DIR) + "/scripts/xvfb-start " + std::to_string(width) +
                              "x" + std::to_string(height) + "x" + std::to_string(depth);
  FILE* out = popen(command.c_str(), "r");
  if (out == nullptr) throw std::runtime_error("cannot run xvfb-start");
  char display[32] = {};
  // %31s stops at 31 characters, leaving room for the terminator in the 32-byte buffer.
  if (std::fscanf(out, "%31s %d", display, &pid_) != 2) {
    pclose(out);
    throw std::runtime_error("Xvfb did not start");
  }
  pclose(out);
  name_ = display;
}

// A nested Xephyr server whose window lives on its own 2560 x 1600 Xvfb host, so that Resize can
// change its size. The shell creates a fifo for -displayfd and echoes ":num pid" in the same form
// xvfb-start prints. If reading the number fails, it kills Xephyr and exits 1, so fscanf finds
// nothing and the constructor throws.
VirtualDisplay::VirtualDisplay(Resizable, int width, int height)
    : width_(width), height_(height), host_(std::make_unique<VirtualDisplay>(2560, 1600)) {
  // -displayfd as scripts/xvfb-start does: the display number once Xephyr
  // accepts connections.
  const std::string command =
      "set -e; fifo=$(mktemp -u); mkfifo \"$fifo\"; DISPLAY=" + host_->Name() +
      " Xephyr -displayfd 3 -resizeable -screen " + std::to_string(width) + "x" + std::to_string(height) +
      " -nolisten tcp +extension XTEST +extension RANDR 3>\"$fifo\" >/dev/null 2>&1 & pid=$!; "
      "read -r num <\"$fifo\" || { rm -f \"$fifo\"; kill $pid; exit 1; }; rm -f \"$fifo\"; echo \":$num $pid\"";
  FILE* out = popen(command.c_str(), "r");
  if (out == nullptr) throw std::runtime_error("cannot start Xephyr");
  char display[32] = {};
  if (std::fscanf(out, "%31s %d", display, &pid_) != 2) {
    pclose(out);
    throw std::runtime_error("Xephyr did not start");
  }
  pclose(out);
  name_ = display;
}

// Sends SIGTERM only and does not wait. For a resizable display, host_ is destroyed after this
// body, so the host Xvfb is ended after Xephyr.
VirtualDisplay::~VirtualDisplay() {
  if (pid_ > 0) kill(pid_, SIGTERM);
}

// Only a resizable display can change size; others return false at once. Every top-level child of
// the host's root is resized. The method then polls until RandR on the nested server lists exactly
// one monitor of the new size. width_ and height_ change only when that happens; on a timeout or a
// failed connection, both keep their old values.
bool VirtualDisplay::Resize(int width, int height) {
  if (!host_) return false;
  Display* host = XOpenDisplay(host_->Name().c_str());
  Display* own = XOpenDisplay(name_.c_str());
  bool done = false;
  if (host != nullptr && own != nullptr) {
    // Xephyr's window is the host's only top-level one.
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    XQueryTree(host, DefaultRootWindow(host), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count; ++i) XResizeWindow(host, children[i], unsigned(width), unsigned(height));
    if (children != nullptr) XFree(children);
    XSync(host, False);
    // Xephyr tells RandR of its new size when asked for the full screen
    // resources (as a display settings panel asks); until then its one
    // monitor keeps the old size.
    done = WaitUntil([&] {
      XRRFreeScreenResources(XRRGetScreenResources(own, DefaultRootWindow(own)));
      int count = 0;
      XRRMonitorInfo* monitors = XRRGetMonitors(own, DefaultRootWindow(own), True, &count);
      const bool grown = count == 1 && monitors[0].width == width && monitors[0].height == height;
      if (monitors != nullptr) XRRFreeMonitors(monitors);
      return grown;
    });
  }
  if (own != nullptr) XCloseDisplay(own);
  if (host != nullptr) XCloseDisplay(host);
  if (done) {
    width_ = width;
    height_ = height;
  }
  return done;
}

// XSetErrorHandler is process-wide, so errors from any connection in the test process go to
// g_lastError.
Desktop::Desktop(const VirtualDisplay& display) : dpy_(XOpenDisplay(display.Name().c_str())) {
  if (dpy_ == nullptr) throw std::runtime_error("cannot open " + display.Name());
  root_ = DefaultRootWindow(dpy_);
  XSetErrorHandler(&RecordError);
}

Desktop::~Desktop() { XCloseDisplay(dpy_); }

// Replaces only monitors whose names start with "E2E-" and leaves other monitors alone. The
// requested monitors are named E2E-0, E2E-1 and so on. Only the first takes the screen's first
// output, when there is one; the rest have none. Returns false when the screen resources cannot be
// read.
bool Desktop::SetMonitors(const std::vector<Monitor>& monitors) {
  XRRScreenResources* resources = XRRGetScreenResources(dpy_, root_);
  if (resources == nullptr) return false;
  // The monitors set before go first: the server gives the output to no
  // monitor while another holds it.
  int before = 0;
  XRRMonitorInfo* present = XRRGetMonitors(dpy_, root_, False, &before);
  for (int i = 0; i < before; ++i) {
    char* name = XGetAtomName(dpy_, present[i].name);
    if (name != nullptr && std::string(name).rfind("E2E-", 0) == 0) XRRDeleteMonitor(dpy_, root_, present[i].name);
    if (name != nullptr) XFree(name);
  }
  if (present != nullptr) XRRFreeMonitors(present);
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const Monitor& m = monitors[i];
    const bool takesOutput = i == 0 && resources->noutput > 0;
    XRRMonitorInfo* info = XRRAllocateMonitor(dpy_, takesOutput ? 1 : 0);
    info->name = XInternAtom(dpy_, ("E2E-" + std::to_string(i)).c_str(), False);
    info->primary = m.primary ? True : False;
    info->x = m.bounds.left;
    info->y = m.bounds.top;
    info->width = m.bounds.width;
    info->height = m.bounds.height;
    // A monitor's size in millimetres at 96 dots an inch: 254/960 is 25.4/96. For example, 1920 *
    // 254 / 960 gives 508 mm, and 1080 gives 285 after integer division.
    info->mwidth = m.bounds.width * 254 / 960;  // 96 dots an inch
    info->mheight = m.bounds.height * 254 / 960;
    if (takesOutput) info->outputs[0] = resources->outputs[0];
    XRRSetMonitor(dpy_, root_, info);
    XRRFreeMonitors(info);
  }
  // The server tells nobody of monitors set this way; a monitor plugged in
  // comes with RandR's notices, which the primary output set again sends.
  if (resources->noutput > 0) {
    XRRSetOutputPrimary(dpy_, root_, None);
    XRRSetOutputPrimary(dpy_, root_, resources->outputs[0]);
  }
  XRRFreeScreenResources(resources);
  XSync(dpy_, False);
  int count = 0;
  XRRMonitorInfo* listed = XRRGetMonitors(dpy_, root_, True, &count);
  // The check passes when the server lists as many active monitors as were requested, and each
  // listed one matches some requested one by bounds and primary flag, in any order.
  bool same = listed != nullptr && count == int(monitors.size());
  for (int i = 0; same && i < count; ++i) {
    const Rect bounds{listed[i].x, listed[i].y, listed[i].width, listed[i].height};
    bool found = false;
    for (const Monitor& m : monitors) found = found || (m.bounds == bounds && m.primary == bool(listed[i].primary));
    same = found;
  }
  if (listed != nullptr) XRRFreeMonitors(listed);
  return same;
}

// Reads one pixel of the root window and converts it through the default visual, so 16-bit and
// 24-bit screens give the same Pixel form. It returns 0 when the read fails, for example outside
// the screen.
Pixel Desktop::PixelAt(int x, int y) {
  XImage* image = XGetImage(dpy_, root_, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return 0;
  const Pixel p = FromScreen(DefaultVisual(dpy_, DefaultScreen(dpy_)), XGetPixel(image, 0, 0));
  XDestroyImage(image);
  return p;
}

// One XGetImage call for the whole area. If the read fails, the Image is returned as constructed,
// with nothing read into it.
Image Desktop::Grab(const Rect& area) {
  Image out(area.width, area.height);
  XImage* image =
      XGetImage(dpy_, root_, area.left, area.top, unsigned(area.width), unsigned(area.height), AllPlanes, ZPixmap);
  if (image == nullptr) return out;
  const Visual* visual = DefaultVisual(dpy_, DefaultScreen(dpy_));
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) out.At(x, y) = FromScreen(visual, XGetPixel(image, x, y));
  }
  XDestroyImage(image);
  return out;
}

// Each faked input is followed by XSync, so the server has queued the event before the call
// returns. When the program handles it is left to the caller's waits.
void Desktop::MoveTo(int x, int y) {
  XTestFakeMotionEvent(dpy_, DefaultScreen(dpy_), x, y, CurrentTime);
  XSync(dpy_, False);
}

void Desktop::Button(int button, bool down) {
  XTestFakeButtonEvent(dpy_, unsigned(button), down ? True : False, CurrentTime);
  XSync(dpy_, False);
}

void Desktop::Click(int button) {
  Button(button, true);
  Button(button, false);
}

void Desktop::Key(unsigned long keysym, bool down) {
  XTestFakeKeyEvent(dpy_, XKeysymToKeycode(dpy_, keysym), down ? True : False, CurrentTime);
  XSync(dpy_, False);
}

void Desktop::KeyByCode(unsigned code, bool down) {
  XTestFakeKeyEvent(dpy_, code, down ? True : False, CurrentTime);
  XSync(dpy_, False);
}

// Presses in the given order and releases in reverse. For example, {Control_L, p} gives Ctrl down,
// P down, P up, Ctrl up.
void Desktop::Tap(const std::vector<unsigned long>& keysyms) {
  for (const auto sym : keysyms) Key(sym, true);
  for (auto it = keysyms.rbegin(); it != keysyms.rend(); ++it) Key(*it, false);
}

// Tries to grab the key with these modifiers on the root itself; a BadAccess error means another
// client already holds that grab. The first XSync clears errors from earlier requests before
// g_lastError is zeroed. When the probe succeeds, its own grab is released, so asking never leaves
// the key held.
bool Desktop::KeyGrabbedElsewhere(unsigned long keysym, unsigned modifiers) {
  const KeyCode code = XKeysymToKeycode(dpy_, keysym);
  XSync(dpy_, False);
  g_lastError = 0;
  XGrabKey(dpy_, code, modifiers, root_, False, GrabModeAsync, GrabModeAsync);
  XSync(dpy_, False);
  const bool taken = g_lastError == BadAccess;
  if (!taken) XUngrabKey(dpy_, code, modifiers, root_);
  XSync(dpy_, False);
  return taken;
}

// Depth-first walk with an explicit stack, starting at the root. The root is never offered to
// matches. With viewableOnly, an unmapped window is skipped together with its whole subtree.
std::optional<Window> Desktop::FindWindow(const std::function<bool(Window)>& matches, bool viewableOnly) {
  std::vector<Window> pending{root_};
  while (!pending.empty()) {
    const Window w = pending.back();
    pending.pop_back();
    XWindowAttributes attributes{};
    g_lastError = 0;
    // A window destroyed between listing and this query makes the call return 0, and the window is
    // skipped.
    if (!XGetWindowAttributes(dpy_, w, &attributes)) continue;  // gone meanwhile
    if (w != root_ && viewableOnly && attributes.map_state != IsViewable) continue;
    if (w != root_ && matches(w)) return w;
    Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(dpy_, w, &rootReturn, &parent, &children, &count)) {
      for (unsigned i = 0; i < count; ++i) pending.push_back(children[i]);
      if (children != nullptr) XFree(children);
    }
  }
  return std::nullopt;
}

// The position is translated into root coordinates, so it holds for nested windows. The size is
// the inside size, without the border.
Rect Desktop::Geometry(Window window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(dpy_, window, &attributes);
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(dpy_, window, root_, 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

// Reads _NET_WM_NAME, up to 1024 32-bit units, whatever its type. It falls back to WM_NAME when
// that name is absent or empty, and returns an empty string when neither is set.
std::string Desktop::Name(Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string name;
  if (XGetWindowProperty(dpy_, window, XInternAtom(dpy_, "_NET_WM_NAME", False), 0, 1024, False, AnyPropertyType,
                         &type, &format, &count, &after, &data) == Success &&
      data != nullptr) {
    name.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  if (name.empty()) {
    char* plain = nullptr;
    if (XFetchName(dpy_, window, &plain) && plain != nullptr) {
      name = plain;
      XFree(plain);
    }
  }
  return name;
}

std::string Desktop::ClassName(Window window) {
  XClassHint hint{};
  if (!XGetClassHint(dpy_, window, &hint)) return {};
  std::string name = hint.res_class != nullptr ? hint.res_class : "";
  if (hint.res_name != nullptr) XFree(hint.res_name);
  if (hint.res_class != nullptr) XFree(hint.res_class);
  return name;
}

// _NET_WM_PID is a 32-bit CARDINAL, which Xlib hands back as a long. The result is 0 when the
// property is missing or does not hold exactly one value.
int Desktop::Pid(Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  int pid = 0;
  if (XGetWindowProperty(dpy_, window, XInternAtom(dpy_, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type,
                         &format, &count, &after, &data) == Success &&
      data != nullptr) {
    if (count == 1) pid = int(*reinterpret_cast<unsigned long*>(data));
    XFree(data);
  }
  return pid;
}

bool Desktop::OverrideRedirect(Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(dpy_, window, &attributes) && attributes.override_redirect;
}

// Returns 0 when the query fails, for example for a window already gone.
Window Desktop::Parent(Window window) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(dpy_, window, &root, &parent, &children, &count)) return 0;
  if (children != nullptr) XFree(children);
  return parent;
}

void Desktop::Focus(Window window) {
  XSetInputFocus(dpy_, window, RevertToPointerRoot, CurrentTime);
  XSync(dpy_, False);
}

// Override-redirect windows are excluded, so a bare window of the same pid and title does not
// count as the box.
std::optional<Window> Desktop::FindMessageBox(int pid, const std::string& title) {
  return FindWindow([&](Window w) { return Pid(w) == pid && Name(w) == title && !OverrideRedirect(w); });
}

// Up to five rounds, each of which focuses the box, taps Enter and waits up to 2 seconds for the
// window to leave the tree, so about 10 seconds at most. Returns true at once if the box is
// already gone.
bool Desktop::Dismiss(Window box) {
  auto gone = [&] { return !FindWindow([&](Window w) { return w == box; }).has_value(); };
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (gone()) return true;
    Focus(box);
    Tap({XK_Return});
    if (WaitUntil(gone, std::chrono::milliseconds(2000))) return true;
  }
  return false;
}

}  // namespace vorneka::e2e
