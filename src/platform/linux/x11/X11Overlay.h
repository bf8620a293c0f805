// The overlay form's window on Linux: mirrors the form's bounds, opacity and
// visibility on the X window, puts the parts of Frame() the form changed on
// it once the running handler has returned (after the events already
// queued, as a paint message comes), and hands the window's mouse and key
// events to the form.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "ports/IOverlayWindow.h"
#include "platform/linux/common/FormEvents.h"
#include "platform/linux/x11/X11Screen.h"
#include "platform/linux/x11/XOverlayWindow.h"

namespace vorneka::x11 {

class X11Overlay final : public IOverlayWindow {
 public:
  // events: where the window's mouse and keys go, and whose Frame() it shows.
  X11Overlay(XDisplay& display, XRootReader& reader, X11Screen& screen, linuxshell::IFormEvents& events);

  void Prepare(Pixel keyColour) override;
  void SetBounds(const Rect& bounds) override;
  void SetAlpha(int alpha) override;
  void Show() override;
  void Hide() override;
  void Invalidate(const Rect& rect) override;

  XOverlayWindow& Window() { return window_; }
  // True while changed parts of Frame() wait to be put on the window.
  bool PaintQueued() const { return paintQueued_; }
  // How long the last put of the whole frame took, in ms (a fade step's).
  qint64 WholeFramePutMs() const { return wholeFramePutMs_; }

 private:
  void Refused();
  void CompositorGone();
  void SettleTick();
  void QueuePaint();
  void Paint();
  std::vector<Rect> Coalesced(const std::vector<Rect>& rects) const;

  X11Screen& screen_;
  linuxshell::IFormEvents& events_;
  XRootReader& reader_;
  XOverlayWindow window_;
  std::vector<Rect> invalid_;  // Frame() changed here
  std::vector<Rect> exposed_;  // the window lost its pixels here
  bool alphaChanged_ = false;  // every shown pixel changes
  bool paintQueued_ = false;
  bool readerWarmed_ = false;  // the capture's read made ready for this showing
  qint64 wholeFramePutMs_ = 0;
  // After the compositing manager went: the screen as read at the last
  // ticks, until it stops changing.
  QTimer settle_;
  QTimer warm_;  // makes the capture's read ready, step by step
  QElapsedTimer settleClock_;
  Image settleRead_, settleLast_;
  int settleStill_ = 0;
  QObject context_;  // queued paints die with this object
};

}  // namespace vorneka::x11
