// See XOverlayWindow.h.
#include "platform/linux/x11/XOverlayWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>
#include <string>

#include "platform/linux/x11/OverlayPixels.h"
#include "platform/linux/x11/XKeyCodes.h"
#include "platform/linux/x11/XShmImage.h"

namespace vorneka::x11 {
namespace {

XOverlayWindow::Mouse ToMouse(int x, int y, unsigned state, unsigned button, int change) {
  static constexpr unsigned kButtonMasks[] = {0, Button1Mask, Button2Mask, Button3Mask, Button4Mask, Button5Mask};
  if (button >= 1 && button <= 5) {
    state = change > 0 ? state | kButtonMasks[button] : state & ~kButtonMasks[button];
  }
  XOverlayWindow::Mouse mouse;
  mouse.x = x;
  mouse.y = y;
  mouse.button = int(button);
  mouse.shift = (state & ShiftMask) != 0;
  mouse.ctrl = (state & ControlMask) != 0;
  mouse.alt = (state & Mod1Mask) != 0;
  mouse.left = (state & Button1Mask) != 0;
  mouse.middle = (state & Button2Mask) != 0;
  mouse.right = (state & Button3Mask) != 0;
  return mouse;
}

XRectangle ToX(const Rect& r) {
  return XRectangle{short(r.left), short(r.top), static_cast<unsigned short>(r.width),
                    static_cast<unsigned short>(r.height)};
}

}  // namespace

struct XOverlayWindow::XState {
  Colormap colormap = 0;
  Visual* visual = nullptr;
  int depth = 0;
  GC gc = nullptr;
  Cursor cursor = 0;
  Region visible = nullptr;  // the window's shape: all but the lime pixels
  // Window-sized, the pixels as put on screen; lent to the screen reads
  // while shown (see Show).
  std::shared_ptr<XShmImage> buffer;
  // The first frame's pixels over the background, with a compositor.
  std::unique_ptr<XShmImage> staging;
  Window focusBefore = None;
};

XOverlayWindow::XOverlayWindow(XDisplay& display, XRootReader& screen, Handlers handlers)
    : display_(display), screen_(screen), handlers_(std::move(handlers)), x_(std::make_unique<XState>()) {
  x_->cursor = XCreateFontCursor(display_.Get(), XC_left_ptr);
  int errors = 0;
  if (!XRRQueryExtension(display_.Get(), &randrEvents_, &errors)) randrEvents_ = -1;
  listener_ = display_.AddListener([this](const XEvent& event) { return OnEvent(event); });
}

XOverlayWindow::~XOverlayWindow() {
  display_.RemoveListener(listener_);
  Destroy();
  XFreeCursor(display_.Get(), x_->cursor);
  XFlush(display_.Get());
}

Window XOverlayWindow::CompositorOwner() const {
  const std::string name = "_NET_WM_CM_S" + std::to_string(display_.ScreenNumber());
  const Atom selection = XInternAtom(display_.Get(), name.c_str(), False);
  return XGetSelectionOwner(display_.Get(), selection);
}

void XOverlayWindow::WatchCompositor(Window owner) {
  // A window made for compositing shows opaque grey, with a black selection,
  // once the compositing manager is gone (it crashed, or the user turned it
  // off): its window's end tells, and the overlay is made again without.
  compositor_ = composited_ ? owner : 0;
  if (compositor_ == 0) return;
  if (display_.Trapped([&] { XSelectInput(display_.Get(), compositor_, StructureNotifyMask); }) != 0) compositor_ = 0;
}

void XOverlayWindow::WatchScreen(bool on) {
  // Only while shown: a hidden overlay takes the screen's size afresh at
  // its next arming.
  if (randrEvents_ < 0) return;
  XRRSelectInput(display_.Get(), display_.Root(),
                 on ? RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask : 0);
}

void XOverlayWindow::Create(bool composited) {
  Display* dpy = display_.Get();
  const int screen = display_.ScreenNumber();
  XVisualInfo info{};
  composited_ = composited && XMatchVisualInfo(dpy, screen, 32, TrueColor, &info) != 0;
  x_->visual = composited_ ? info.visual : DefaultVisual(dpy, screen);
  x_->depth = composited_ ? 32 : DefaultDepth(dpy, screen);
  x_->colormap = XCreateColormap(dpy, display_.Root(), x_->visual, AllocNone);

  XSetWindowAttributes attributes{};
  unsigned long mask = CWOverrideRedirect | CWBorderPixel | CWColormap | CWEventMask | CWCursor;
  if (composited_) {
    // The form's background, opaque (the window's opacity is 0 until the
    // frame is there): the server fills the window with it as it maps.
    attributes.background_pixel = 0xFF000000u | background_;
    mask |= CWBackPixel;
  } else {
    // No background: mapping leaves the screen's pixels, which is what the
    // first, fully transparent frame shows anyway.
    attributes.background_pixmap = None;
    mask |= CWBackPixmap;
  }
  attributes.override_redirect = True;
  attributes.border_pixel = 0;
  attributes.colormap = x_->colormap;
  attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask;
  attributes.cursor = x_->cursor;
  windowBounds_ = bounds_;
  window_ = XCreateWindow(dpy, display_.Root(), bounds_.left, bounds_.top, unsigned(std::max(bounds_.width, 1)),
                          unsigned(std::max(bounds_.height, 1)), 0, x_->depth, InputOutput, x_->visual, mask,
                          &attributes);
  x_->gc = XCreateGC(dpy, window_, 0, nullptr);
  x_->buffer = std::make_shared<XShmImage>(display_, x_->visual, x_->depth);

  // The form's caption, and a class by which tools can find the window.
  const char caption[] = "Ворнека";
  XClassHint classHint{const_cast<char*>("overlay"), const_cast<char*>("Vorneka")};
  XSetClassHint(dpy, window_, &classHint);
  XChangeProperty(dpy, window_, XInternAtom(dpy, "_NET_WM_NAME", False), XInternAtom(dpy, "UTF8_STRING", False), 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(caption), int(sizeof caption - 1));
  XStoreName(dpy, window_, "Vorneka");

  if (composited_) PutOpacity();

  x_->visible = XCreateRegion();
  XRectangle all = ToX({0, 0, bounds_.width, bounds_.height});
  XUnionRectWithRegion(&all, x_->visible, x_->visible);
}

bool XOverlayWindow::SetAlpha(std::uint8_t alpha) {
  alpha_ = alpha;
  if (window_ == 0 || !composited_) return true;
  PutOpacity();
  XFlush(display_.Get());
  return false;
}

void XOverlayWindow::PutOpacity() {
  // 0xFFFFFFFF is opaque; alpha * 0x01010101 scales 255 to exactly that.
  const unsigned long opacity = std::uint32_t(alpha_) * 0x01010101u;
  XChangeProperty(display_.Get(), window_, XInternAtom(display_.Get(), "_NET_WM_WINDOW_OPACITY", False), XA_CARDINAL,
                  32, PropModeReplace, reinterpret_cast<const unsigned char*>(&opacity), 1);
}

void XOverlayWindow::Destroy() {
  if (window_ == 0) return;
  Display* dpy = display_.Get();
  screen_.Lend(nullptr);
  x_->buffer.reset();
  x_->staging.reset();
  XFreeGC(dpy, x_->gc);
  XDestroyWindow(dpy, window_);
  XFreeColormap(dpy, x_->colormap);
  XDestroyRegion(x_->visible);
  window_ = 0;
  x_->gc = nullptr;
  x_->visible = nullptr;
  shown_ = false;
}

void XOverlayWindow::Realize() {
  if (window_ != 0) return;
  Create(CompositorRuns());
  XFlush(display_.Get());
}

void XOverlayWindow::SetBounds(const Rect& bounds) {
  bounds_ = bounds;
  if (!shown_ || window_ == 0 || bounds_ == windowBounds_) return;
  // A new size while shown (the screen changed under a live overlay): start
  // again with a window of that size.
  Hide();
  Show();
}

bool XOverlayWindow::Show() {
  Display* dpy = display_.Get();
  Window compositorAtShow = 0;  // read once: its answer both makes and watches the window
  if (!shown_) {
    refusal_ = Refusal::kNone;
    compositorAtShow = CompositorOwner();
    const bool composited = compositorAtShow != 0;
    if (window_ == 0 || composited != composited_ || !(bounds_ == windowBounds_)) {
      Destroy();
      Create(composited);
    }
    // A screen whose pixels the conversions cannot take (one with a colour
    // map) would get an overlay that shows nothing yet takes every click,
    // and captures that fail: nothing is shown instead.
    if (!screen_.Supported() || !x_->buffer->Resize(std::max(bounds_.width, 1), std::max(bounds_.height, 1))) {
      refusal_ = Refusal::kScreenLayout;
      return false;
    }
    // The keyboard before the window is mapped, on the root, so that nothing
    // shows when it cannot be had. Reported as usual to this program's
    // windows (the overlay, once it has the focus), so its keys come as
    // without the grab.
    if (!GrabKeyboard()) {
      refusal_ = Refusal::kKeyboardHeld;
      return false;
    }
    if (!composited_) {
      // The window's own segment takes the screen: its first frame, at
      // opacity 0, is then already in place, and the server has mapped the
      // pages it is about to put (a separate read would cost a segment and
      // a blend of every pixel before anything shows).
      bufferIsScreen_ = x_->buffer->Layout().Plain() && screen_.ReadInto(*x_->buffer, bounds_);
      if (!bufferIsScreen_) {
        if (!screen_.Read(bounds_, snapshot_)) snapshot_ = Image(bounds_.width, bounds_.height, kBlack);
        // The screen picture holds the reads' own segment, so the
        // capture's read would need another: the window's segment, in the
        // screen's layout and mapped on both sides, serves it.
        screen_.Lend(x_->buffer);
      }
    }
    int revert = 0;
    XGetInputFocus(dpy, &x_->focusBefore, &revert);
    // Before the map: a compositing manager is busy with that one.
    WatchCompositor(compositorAtShow);
    backgroundOnly_ = composited_;
    // The map goes with the first frame's pixels, in one burst: the server
    // (and a compositing manager, which repaints the screen for a new
    // window) would otherwise be busy with the map when the frame comes.
    mapPending_ = true;
  } else {
    XMapRaised(dpy, window_);
  }
  // An override-redirect window is given the focus by nobody but itself,
  // once it is viewable: after the first frame's put. Keys pressed before
  // reach the keyboard's grab on the root.
  focusPending_ = true;
  if (!shown_) WatchScreen(true);
  shown_ = true;
  return true;
}

void XOverlayWindow::MapIfPending() {
  if (!mapPending_) return;
  mapPending_ = false;
  mapSerial_ = NextRequest(display_.Get());
  XMapRaised(display_.Get(), window_);
}

bool XOverlayWindow::GrabKeyboard() {
  // Another client's grab may be a key still held or a menu closing: a few
  // tries over about a fifth of a second, as the focus change settles.
  Display* dpy = display_.Get();
  for (int attempt = 0;; ++attempt) {
    if (XGrabKeyboard(dpy, display_.Root(), True, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess) return true;
    if (attempt == 9) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void XOverlayWindow::Hide() {
  if (window_ == 0) return;
  Display* dpy = display_.Get();
  Window focus = None;
  int revert = 0;
  XGetInputFocus(dpy, &focus, &revert);
  XUngrabKeyboard(dpy, CurrentTime);
  if (compositor_ != 0) {
    display_.Trapped([&] { XSelectInput(dpy, compositor_, NoEventMask); });
    compositor_ = 0;
  }
  if (shown_) WatchScreen(false);
  XUnmapWindow(dpy, window_);
  if (focus == window_ && x_->focusBefore != None && x_->focusBefore != window_) {
    // The window that had the focus may have gone meanwhile.
    display_.Trapped([&] { XSetInputFocus(dpy, x_->focusBefore, RevertToPointerRoot, CurrentTime); });
  }
  XFlush(dpy);
  shown_ = false;
  exposed_.clear();
  // Nothing screen-sized waits with the hidden window: the screen picture,
  // the window's pixels and the screen reads' segment are made again at the
  // next showing.
  snapshot_ = Image();
  bufferIsScreen_ = false;
  focusPending_ = false;
  backgroundOnly_ = false;
  mapPending_ = false;
  x_->buffer->Release();
  x_->staging.reset();
  screen_.Release();
}

void XOverlayWindow::UpdateShape(const Image& frame, const std::vector<Rect>& dirty) {
  // shape = (shape - dirty) + the non-lime runs inside dirty
  Region cut = XCreateRegion();
  Region runs = XCreateRegion();
  for (const Rect& r : dirty) {
    XRectangle xr = ToX(r);
    XUnionRectWithRegion(&xr, cut, cut);
    BandsWithout(frame, r, ColourOf(kLime), [&](const Rect& run) {
      XRectangle x = ToX(run);
      XUnionRectWithRegion(&x, runs, runs);
    });
  }
  Region next = XCreateRegion();
  XSubtractRegion(x_->visible, cut, next);
  XUnionRegion(next, runs, next);
  XDestroyRegion(cut);
  XDestroyRegion(runs);
  if (XEqualRegion(next, x_->visible)) {
    XDestroyRegion(next);
    return;
  }
  // With a compositing manager the lime pixels are fully transparent in the
  // window's own alpha, so only the input region is cut (some managers do
  // not follow changes of the visible shape and would show stale pixels).
  if (!composited_) XShapeCombineRegion(display_.Get(), window_, ShapeBounding, 0, 0, next, ShapeSet);
  XShapeCombineRegion(display_.Get(), window_, ShapeInput, 0, 0, next, ShapeSet);
  XDestroyRegion(x_->visible);
  x_->visible = next;
}

void XOverlayWindow::Convert(const Image& frame, const Rect& r) {
  const XShmImage& buffer = *x_->buffer;
  ConvertPixels(frame, composited_ ? nullptr : &snapshot_, alpha_, r,
                PixelRows{buffer.Bytes(0), buffer.Offset(1), &buffer.Layout()}, rowScratch_);
}

void XOverlayWindow::Present(const Image& frame, const std::vector<Rect>& dirty, const std::vector<Rect>& reshaped) {
  PutFrame(frame, dirty, reshaped);
  // Shown even when nothing was put.
  MapIfPending();
  FocusIfPending();
}

void XOverlayWindow::PutFrame(const Image& frame, const std::vector<Rect>& dirty, const std::vector<Rect>& reshaped) {
  if (!shown_ || frame.Width() < windowBounds_.width || frame.Height() < windowBounds_.height) return;
  // A read's image still holding the window's segment keeps its pixels (no
  // paint comes while a capture runs; this is the guard should one come).
  if (x_->buffer->Held() || !x_->buffer->Resize(windowBounds_.width, windowBounds_.height)) return;
  const Rect all{0, 0, windowBounds_.width, windowBounds_.height};
  auto clip = [&](const std::vector<Rect>& rects) {
    std::vector<Rect> inside;
    for (const Rect& r : rects) {
      const Rect part = Intersect(r, all);
      if (!part.Empty()) inside.push_back(part);
    }
    return inside;
  };
  const std::vector<Rect> rects = clip(dirty);
  if (rects.empty()) return;
  // The shape first: pixels put where the window is shaped out are lost.
  const std::vector<Rect> changed = clip(reshaped);
  if (!changed.empty()) UpdateShape(frame, changed);
  if (backgroundOnly_) {
    backgroundOnly_ = false;
    PutOverBackground(frame, rects);
    ++presents_;
    return;
  }
  // At opacity 0 the window's pixels are the screen picture as read.
  const bool inPlace = bufferIsScreen_ && alpha_ == 0;
  if (bufferIsScreen_ && !inPlace) KeepSnapshot();
  for (const Rect& r : rects) {
    if (inPlace) {
      MapIfPending();
      x_->buffer->Put(window_, x_->gc, r);
      continue;
    }
    // Large areas go in bands, each sent as soon as it is converted: the
    // server copies one while the next is converted.
    constexpr int kBandPixels = 1 << 18;
    const int bandRows = composited_ ? r.height : std::max(1, kBandPixels / std::max(r.width, 1));
    for (int top = r.top; top < r.Bottom(); top += bandRows) {
      const Rect band{r.left, top, r.width, std::min(bandRows, r.Bottom() - top)};
      Convert(frame, band);
      MapIfPending();
      x_->buffer->Put(window_, x_->gc, band);
      XFlush(display_.Get());
    }
  }
  x_->buffer->Finish();
  ++presents_;
}

void XOverlayWindow::PutOverBackground(const Image& frame, const std::vector<Rect>& rects) {
  std::vector<Rect> blocks;
  std::size_t pixels = 0;
  for (const Rect& r : rects) {
    BandsWithout(frame, r, background_, [&](const Rect& block) {
      blocks.push_back(block);
      pixels += std::size_t(block.width) * std::size_t(block.height);
    });
  }
  if (pixels == 0) return;
  // Packed in a segment of their own (kept while shown): the window's large
  // one is not touched (its pages would all be made for a line down the
  // screen).
  if (!x_->staging) x_->staging = std::make_unique<XShmImage>(display_, x_->visual, x_->depth);
  XShmImage& staging = *x_->staging;
  if (pixels > std::size_t(std::numeric_limits<int>::max()) || !staging.Resize(1, int(pixels)) ||
      !staging.Layout().Plain()) {
    for (const Rect& r : rects) Convert(frame, r);
    MapIfPending();
    for (const Rect& r : rects) x_->buffer->Put(window_, x_->gc, r);
    x_->buffer->Finish();
    return;
  }
  PackKeyed(frame, blocks, staging.Block(0));
  MapIfPending();
  std::size_t offset = 0;
  for (const Rect& block : blocks) {
    staging.PutBlock(window_, x_->gc, offset, block);
    offset += std::size_t(block.width) * std::size_t(block.height);
  }
  staging.Finish();
}

void XOverlayWindow::KeepSnapshot() {
  const XShmImage& buffer = *x_->buffer;
  snapshot_ = Image::Uninitialized(windowBounds_.width, windowBounds_.height);
  for (int y = 0; y < windowBounds_.height; ++y) {
    const unsigned* src = buffer.Row(y);
    std::copy(src, src + windowBounds_.width, snapshot_.Row(y));
  }
  bufferIsScreen_ = false;
  // From now on the window's segment may serve the capture's read, as it
  // does when the screen was read apart.
  screen_.Lend(x_->buffer);
}

void XOverlayWindow::FocusIfPending() {
  if (!focusPending_ || !shown_) return;
  focusPending_ = false;
  Display* dpy = display_.Get();
  display_.Trapped([&] { XSetInputFocus(dpy, window_, RevertToPointerRoot, CurrentTime); });
}

std::vector<Rect> XOverlayWindow::TakeExposed() {
  std::vector<Rect> result;
  result.swap(exposed_);
  return result;
}

bool XOverlayWindow::OnEvent(const XEvent& event) {
  if (event.type == DestroyNotify && compositor_ != 0 && event.xdestroywindow.window == compositor_) {
    compositor_ = 0;
    if (shown_ && composited_) {
      Hide();
      handlers_.compositorGone();
    }
    return true;
  }
  if (randrEvents_ >= 0 && event.xany.window == display_.Root() &&
      (event.type == randrEvents_ + RRScreenChangeNotify || event.type == randrEvents_ + RRNotify)) {
    // Several notices come for one change; the handler tells a real one.
    if (shown_ && handlers_.screenChanged) handlers_.screenChanged();
    return true;
  }
  if (window_ == 0 || event.xany.window != window_) return false;
  Display* dpy = display_.Get();
  switch (event.type) {
    case Expose:
      // Exposures of the mapping itself: the whole frame is put after it.
      if (event.xexpose.serial <= mapSerial_) return true;
      exposed_.push_back({event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height});
      if (event.xexpose.count == 0 && shown_) handlers_.exposed();
      return true;
    case ButtonPress: {
      const XButtonEvent& b = event.xbutton;
      handlers_.press(ToMouse(b.x, b.y, b.state, b.button, +1));
      return true;
    }
    case ButtonRelease: {
      const XButtonEvent& b = event.xbutton;
      handlers_.release(ToMouse(b.x, b.y, b.state, b.button, -1));
      return true;
    }
    case MotionNotify: {
      // Moves queued right behind this one are folded into the last of them:
      // the form reads the cursor's position itself when it handles a move.
      XMotionEvent last = event.xmotion;
      XEvent next;
      while (XEventsQueued(dpy, QueuedAlready) > 0) {
        XPeekEvent(dpy, &next);
        if (next.type != MotionNotify || next.xany.window != window_) break;
        XNextEvent(dpy, &next);
        last = next.xmotion;
      }
      handlers_.move(ToMouse(last.x, last.y, last.state, 0, 0));
      return true;
    }
    case KeyPress: {
      XKeyEvent key = event.xkey;
      const int vk = VirtualKeyForKeySym(XLookupKeysym(&key, 0));
      if (vk != 0) handlers_.key(vk);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace vorneka::x11
