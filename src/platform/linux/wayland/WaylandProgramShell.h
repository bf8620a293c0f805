// The running program's parts in a Wayland session, wired together: the
// Wayland back end (overlay, screen copies, clipboard, hot keys matched on
// the overlay's keyboard) and the Qt parts both back ends share
// (SharedShell: tray, timers, text, dialogs, message boxes), and the forms. main() makes one
// after the single-instance check; the benchmarks make one on a headless
// compositor.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QObject>

#include "forms/Background/CaptureOutput.h"
#include "forms/Background/TForm_Background.h"
#include "platform/linux/common/FormEvents.h"
#include "platform/linux/common/SharedShell.h"
#include "platform/linux/wayland/WaylandClipboard.h"
#include "platform/linux/wayland/WaylandConnection.h"
#include "platform/linux/wayland/WaylandHotKeys.h"
#include "platform/linux/wayland/WaylandOverlay.h"
#include "platform/linux/wayland/WaylandScreenGrab.h"

namespace vorneka::linuxshell {

class PortalShortcuts;
class PortalCaptureShortcut;
class PortalScreenshot;

class WaylandProgramShell {
 public:
  // firstFrameCommitted, where given, runs once the compositor has the
  // overlay's first frame (benchmarks).
  WaylandProgramShell(WaylandConnection& connection, const std::u16string& exeFolder, const std::u16string& exeName,
                      std::function<void()> firstFrameCommitted = {});
  ~WaylandProgramShell();
  WaylandProgramShell(const WaylandProgramShell&) = delete;
  WaylandProgramShell& operator=(const WaylandProgramShell&) = delete;

  // As on X11: the overlay form, the two dialogs' forms, then the tray icon;
  // then, where the desktop's portal offers GlobalShortcuts, the capture hot
  // key bound through it (again whenever the settings change it).
  void CreateForms();

  TForm_Background& Background() { return form_; }
  WaylandOverlay& Overlay() { return overlay_; }
  WaylandScreenGrab& Screen() { return screen_; }
  QtTimers& Timers() { return shared_.timers; }
  IFormEvents& Events() { return shared_.events; }

 private:
  SharedShell shared_;
  WaylandConnection& connection_;
  // The portal path: the screen's picture through the desktop portal, taken
  // at each arming, where the compositor offers no layer shell or no screen
  // copy (GNOME, KDE Plasma), or where VORNEKA_WAYLAND_CAPTURE=portal asks;
  // left for the live overlay once KWin grants its ScreenShot2, which is
  // asked at start without waiting (until the answer an arming waits).
  bool kwinAsked_;          // KWin's answer still awaited (before portalPath_)
  bool kwinReads_ = false;  // KWin's ScreenShot2 reads the screen
  bool portalPath_;
  bool formsMade_ = false;
  WaylandScreenGrab screen_;
  WaylandHotKeys hotKeys_;
  WaylandOverlay overlay_;
  WaylandClipboard clipboard_;
  CaptureOutput capture_;
  TForm_Background form_;
  std::unique_ptr<PortalShortcuts> shortcuts_;
  std::unique_ptr<PortalCaptureShortcut> captureShortcut_;  // after shortcuts_: it holds it
  std::unique_ptr<PortalScreenshot> screenshot_;
  Image frozen_;
  bool shortcutsOffered_ = false;
  WaylandOverlay::PictureReady afterKWin_;  // an arming waiting for KWin's answer
  QObject context_;                         // last: KWin's answer is dropped first

  void BindCaptureShortcut();
  void KWinAnswered(bool granted);
  void TakePicture(WaylandOverlay::PictureReady ready);
  void AbandonPicture();
  void TakeFrozenPicture(WaylandOverlay::PictureReady ready);
  void AbandonFrozenPicture();
};

}  // namespace vorneka::linuxshell
