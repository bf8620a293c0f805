// KWin's own screenshot interface (org.kde.KWin.ScreenShot2 on the session
// bus): one call, answered at once, the pixels sent through a pipe; no file
// and no pointer. KWin grants it only to programs whose desktop entry names
// it (X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2). With it
// the overlay on KDE Plasma is the live layer surface, as on sway.
#pragma once

#include <functional>

#include <QDBusConnection>

#include "core/Geometry.h"
#include "core/Image.h"

namespace vorneka::linuxshell {

class KWinScreenShot {
 public:
  explicit KWinScreenShot(QDBusConnection bus = QDBusConnection::sessionBus()) : bus_(std::move(bus)) {}

  // The area of the layout (logical pixels) in the outputs' physical
  // pixels, opaque; an empty image when KWin is not there, does not grant
  // it, or answers badly. Waits for KWin's answer (at most 5 s).
  Image CaptureArea(const Rect& logical) const;

  // Whether KWin grants the interface to this program, without waiting:
  // one pixel is asked for, and `answered` runs later from the event loop
  // (unless context is gone by then) with true once KWin has answered
  // with a picture, false at a refusal, no KWin or no answer within 5 s.
  void AskGranted(QObject* context, std::function<void(bool granted)> answered) const;

 private:
  QDBusConnection bus_;
};

}  // namespace vorneka::linuxshell
