// A headless KDE Plasma session of the test's own: KWin (`kwin_wayland
// --virtual`, a plain copy of it: the packaged one carries a file
// capability that containers refuse), with its own portal back end
// (xdg-desktop-portal-kde, started by the session bus on demand) and
// System Settings where a portal opens it. Outputs of kWidth x kHeight
// physical pixels, all at one scale, stand side by side. The hand is KWin's fake input
// (KwinDevices), the eyes its ScreenShot2 interface (KwinScreen), both
// granted through desktop entries as KWin grants a desktop's own tools.
// The wallpapers are swaybg's (KWin offers the layer shell).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/Image.h"
#include "e2e/wayland/HeadlessSession.h"

namespace vorneka::e2e {

class KwinSession final : public HeadlessSession {
 public:
  explicit KwinSession(int outputs = 1, int scale = 1);
  ~KwinSession() override;

  static constexpr int kWidth = 1920;  // each output's, physical pixels
  static constexpr int kHeight = 1080;
  int Scale() const { return scale_; }

  // Shows one picture (kWidth x kHeight) on each output, the first on the
  // left, and, unless something covers them, waits until each is seen at
  // its bottom-right corner.
  void Wallpapers(const std::vector<Image>& pictures, bool waitUntilSeen = true);

  // The layout's pixels inside area (logical pixels), in the outputs'
  // physical pixels.
  Image Screen(const Rect& area) const;
  // The physical pixel (x, y): the layout's logical pixels times the scale.
  Pixel PixelAt(int x, int y) const {
    return Screen({x / scale_, y / scale_, 1, 1}).At(x % scale_, y % scale_);
  }

  // The pointer to (x, y) of the layout (logical pixels), the left button,
  // an evdev key.
  void MoveTo(int x, int y) const;
  void Button(bool down) const;
  void Key(unsigned code) const;  // pressed and released

  // The windows KWin manages, one "resource class|pid|caption" each, but
  // the wallpaper's layers.
  std::vector<std::string> Windows() const;
  // KWin's log, with what the session bus's services (the portal) print.
  std::string Log() const { return ReadText(Runtime() / "kwin.log"); }

  // Plasma's shell, as a desktop's panel comes: kded5 (the
  // StatusNotifierWatcher) and plasmashell (the tray host and the
  // notification server); returns once a tray host is registered with the
  // watcher. Ended with the session.
  void StartPlasmaShell();
  bool PlasmaShellRunning() const { return plasmaShell_ != nullptr; }
  pid_t PlasmaShellPid() const;

  // A desktop entry naming program, with one more line (what KWin grants
  // it), and the desktop's cache made again.
  void Grant(const std::filesystem::path& program, const std::string& line) const;
  // KWin heeds a new ScreenShot2 grant some time after the cache is made
  // again: waits until a screenshot taken by a program at that path (the
  // screenshot tool, copied there for the while) is answered.
  void WaitUntilScreenShot2Granted(const std::filesystem::path& program) const;

 private:
  void Device(const std::string& command) const;

  std::unique_ptr<ChildProcess> kwin_;
  std::unique_ptr<ChildProcess> devices_;
  std::unique_ptr<ChildProcess> wallpaper_;
  std::unique_ptr<ChildProcess> kded_;
  std::unique_ptr<ChildProcess> plasmaShell_;
  std::filesystem::path screen_;  // KwinScreen's copy
  int outputs_;
  int scale_;
  mutable int listings_ = 0;
  int wallpapers_ = 0;
};

}  // namespace vorneka::e2e
