// See X11Overlay.h.
#include "platform/linux/x11/X11Overlay.h"

#include <QMetaObject>
#include <algorithm>


namespace vorneka::x11 {
namespace {

TShiftState ShiftOf(const XOverlayWindow::Mouse& mouse) {
  TShiftState shift = 0;
  if (mouse.shift) shift |= ssShift;
  if (mouse.ctrl) shift |= ssCtrl;
  if (mouse.alt) shift |= ssAlt;
  if (mouse.left) shift |= ssLeft;
  if (mouse.right) shift |= ssRight;
  if (mouse.middle) shift |= ssMiddle;
  return shift;
}

// X numbers the buttons 1 left, 2 middle, 3 right; the wheel's 4 to 7 are
// not buttons to the form.
bool ButtonOf(int x, TMouseButton& button) {
  switch (x) {
    case 1: button = TMouseButton::mbLeft; return true;
    case 2: button = TMouseButton::mbMiddle; return true;
    case 3: button = TMouseButton::mbRight; return true;
    default: return false;
  }
}

}  // namespace

X11Overlay::X11Overlay(XDisplay& display, XRootReader& reader, X11Screen& screen, linuxshell::IFormEvents& events)
    : screen_(screen), events_(events), reader_(reader),
      window_(display, reader,
              XOverlayWindow::Handlers{
                  [this](const XOverlayWindow::Mouse& m) {
                    TMouseButton button;
                    if (ButtonOf(m.button, button)) events_.MouseDown({m.x, m.y}, button, ShiftOf(m));
                  },
                  [this](const XOverlayWindow::Mouse& m) {
                    events_.MouseMove({m.x, m.y}, ShiftOf(m));
                  },
                  [this](const XOverlayWindow::Mouse& m) {
                    TMouseButton button;
                    if (ButtonOf(m.button, button)) events_.MouseUp({m.x, m.y}, button, ShiftOf(m));
                  },
                  [this] {
                    // Put back with the next paint, which may cover it anyway.
                    for (const Rect& r : window_.TakeExposed()) exposed_.push_back(r);
                    QueuePaint();
                  },
                  [this](int virtualKey) { events_.KeyDown(virtualKey); },
                  [this] { CompositorGone(); },
                  [this] {
                    // RandR also sends, as the window starts listening, the
                    // configuration this connection had not seen yet: only
                    // a primary monitor that moved or changed size counts
                    // (over every monitor: any monitor that did, came or
                    // went).
                    // An overlay made for the old one closes, as Esc closes
                    // it; the next arming takes the new sizes.
                    if (screen_.Changed()) events_.ScreenChanged();
                  },
              }) {
  // A step whenever the loop is idle, between the fade's ticks.
  warm_.setInterval(0);
  QObject::connect(&warm_, &QTimer::timeout, &context_, [this] {
    if (!window_.IsShown() || !reader_.WarmStep()) warm_.stop();
  });
  settle_.setInterval(40);
  QObject::connect(&settle_, &QTimer::timeout, &context_, [this] { SettleTick(); });
}

void X11Overlay::CompositorGone() {
  // The screen goes on showing the compositing manager's last frame (the
  // overlay dimmed, its hint) until the windows beneath have repainted
  // themselves, and the window made anew blends over what it reads at
  // showing. So it comes back once the screen has stopped changing: the
  // same pixels three reads in a row, 40 ms apart, and at least 200 ms
  // after the manager went; at most 1.5 s. Esc still works meanwhile (its
  // key is grabbed on the root) and stops the wait.
  settleStill_ = 0;
  settleLast_ = Image();
  settleClock_.start();
  settle_.start();
}

void X11Overlay::SettleTick() {
  reader_.Read(window_.Bounds(), settleRead_);
  const std::size_t count = std::size_t(settleRead_.Width()) * std::size_t(settleRead_.Height());
  const bool same = settleRead_.Width() == settleLast_.Width() && settleRead_.Height() == settleLast_.Height() &&
                    std::equal(settleRead_.Data(), settleRead_.Data() + count, settleLast_.Data());
  settleStill_ = same ? settleStill_ + 1 : 0;
  std::swap(settleRead_, settleLast_);
  const qint64 elapsed = settleClock_.elapsed();
  if (!((settleStill_ >= 2 && elapsed >= 200) || elapsed >= 1500)) return;
  settle_.stop();
  settleRead_ = Image();
  settleLast_ = Image();
  Show();
}

void X11Overlay::Prepare(Pixel) {
  // Lime is the only key colour the form uses, and the window cuts out
  // exactly the pixels of that colour; the rest of the preparation (no
  // frame, on top, no taskbar entry) is what an override-redirect window is.
  window_.SetBackground(screen_.AppWorkspaceColour());
  window_.Realize();
}

void X11Overlay::SetBounds(const Rect& bounds) {
  const Point origin = screen_.Origin();
  window_.SetBounds({bounds.left + origin.x, bounds.top + origin.y, bounds.width, bounds.height});
}

void X11Overlay::SetAlpha(int alpha) {
  const auto value = std::uint8_t(std::clamp(alpha, 0, 255));
  if (value == window_.Alpha()) return;
  if (!window_.SetAlpha(value) || !window_.IsShown()) return;
  alphaChanged_ = true;
  QueuePaint();
}

void X11Overlay::Show() {
  const bool wasShown = window_.IsShown();
  if (!window_.Show()) {
    Refused();
    return;
  }
  if (!wasShown) Invalidate({0, 0, window_.Bounds().width, window_.Bounds().height});
}

void X11Overlay::Hide() {
  settle_.stop();
  warm_.stop();
  readerWarmed_ = false;
  window_.Hide();
}

void X11Overlay::Refused() {
  // Another client holds the keyboard (an open menu, a screen locker's
  // prompt): an overlay that Esc cannot reach, which covers the panel and
  // has no mouse exit, must not stay; nor one on a screen whose pixels the
  // window cannot take. Once the arming handler has returned,
  // the capture ends as Esc ends it and the user is told why, once.
  const ArmingRefusal why = window_.LastRefusal() == XOverlayWindow::Refusal::kScreenLayout
                                ? ArmingRefusal::kScreenLayout
                                : ArmingRefusal::kKeyboardHeld;
  QMetaObject::invokeMethod(&context_, [this, why] { events_.ArmingRefused(why); }, Qt::QueuedConnection);
}

void X11Overlay::Invalidate(const Rect& rect) {
  invalid_.push_back(rect);
  QueuePaint();
}

void X11Overlay::QueuePaint() {
  if (paintQueued_) return;
  paintQueued_ = true;
  QMetaObject::invokeMethod(&context_, [this] { Paint(); }, Qt::QueuedConnection);
}

void X11Overlay::Paint() {
  // The form has rendered Frame() by the time its handler returned.
  paintQueued_ = false;
  std::vector<Rect> reshaped;
  reshaped.swap(invalid_);
  std::vector<Rect> rects;
  const bool alphaChanged = alphaChanged_;
  if (alphaChanged) {
    rects.push_back({0, 0, window_.Bounds().width, window_.Bounds().height});
  } else {
    rects = reshaped;
    rects.insert(rects.end(), exposed_.begin(), exposed_.end());
  }
  alphaChanged_ = false;
  exposed_.clear();
  if (rects.empty()) return;
  QElapsedTimer put;
  put.start();
  window_.Present(events_.Frame(), Coalesced(rects), Coalesced(reshaped));
  if (alphaChanged) wholeFramePutMs_ = (put.nsecsElapsed() + 999999) / 1000000;  // whole ms, rounded up
  if (!readerWarmed_ && window_.IsShown() && window_.IsComposited()) {
    // The capture's read gets its segment while the user aims (without a
    // compositing manager the window lends its own), in steps: made and
    // filled at once at 3840 x 2160 it would hold the thread for tens of
    // milliseconds, which the fade's ticks would wait for.
    readerWarmed_ = true;
    reader_.BeginWarm(window_.Bounds());
    warm_.start();
  }
}

std::vector<Rect> X11Overlay::Coalesced(const std::vector<Rect>& rects) const {
  // One rectangle holding them all when they are many (requests cost more
  // than the pixels) or when one of them is the whole window anyway.
  const Rect window{0, 0, window_.Bounds().width, window_.Bounds().height};
  bool whole = rects.size() > 16;
  for (const Rect& r : rects) whole = whole || Intersect(r, window) == window;
  if (!whole || rects.empty()) return rects;
  Rect all = rects.front();
  for (const Rect& r : rects) {
    const int left = std::min(all.left, r.left), top = std::min(all.top, r.top);
    const int right = std::max(all.Right(), r.Right()), bottom = std::max(all.Bottom(), r.Bottom());
    all = {left, top, right - left, bottom - top};
  }
  return {all};
}

}  // namespace vorneka::x11
