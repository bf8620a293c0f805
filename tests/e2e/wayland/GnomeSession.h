// A headless GNOME Shell session of the test's own: `gnome-shell --headless`
// with Mutter's virtual monitors of kWidth x kHeight side by side, its
// notification service, and the portal as a stock GNOME install has it
// (the GNOME and GTK back ends and the Shell's access dialog; no other
// desktop's back end even where the machine has one). The Shell wants a
// system bus and, where logind's folders exist, logind: it runs in a
// private mount namespace with a system bus of its own and logind's
// folders hidden, so it uses its stand-in login manager. Hand and eyes are
// the Shell's own, reached through its Eval and Screenshot interfaces,
// which --unsafe-mode opens to the tests: a Clutter virtual pointer and
// keyboard (the devices Mutter's remote desktop drives) and the Shell's
// area screenshot.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/Image.h"
#include "e2e/wayland/HeadlessSession.h"

namespace vorneka::e2e {

class GnomeSession final : public HeadlessSession {
 public:
  explicit GnomeSession(int monitors = 1);
  ~GnomeSession() override;

  static constexpr int kWidth = 1920;  // each monitor's, physical pixels (scale 1)
  static constexpr int kHeight = 1080;
  // Physical pixels per unit of MoveTo: one, at any scale (the Shell's
  // layout is in physical pixels).
  int Scale() const { return 1; }

  // Every monitor at scale (1 or 2), in place, for the session's life or
  // until set again; waits until the Shell has laid them out.
  void SetScale(int scale);

  // The wallpaper, spanned over the monitors (picture is monitors * kWidth
  // wide); waits until it is seen at each monitor's bottom-right corner.
  void Wallpaper(const Image& picture);

  // The layout's pixels inside area (physical pixels).
  Image Screen(const Rect& area) const;
  Pixel PixelAt(int x, int y) const { return Screen({x, y, 1, 1}).At(0, 0); }

  // The pointer to (x, y) of the layout, the left button, an evdev key.
  void MoveTo(int x, int y) const;
  void Button(bool down) const;
  void Key(unsigned code) const;  // pressed and released
  // A click at the middle of the button of the Shell's open modal dialog
  // whose label is label; false when no such button is shown.
  bool ClickDialogButton(const std::string& label) const;
  // The labels of the buttons of the Shell's open modal dialogs.
  std::vector<std::string> DialogButtons() const;

  // The windows the Shell manages, one "class|pid|title" each.
  std::vector<std::string> Windows() const;
  // The Shell's log, with what the session bus's services print.
  std::string Log() const { return ReadText(Runtime() / "gnome-shell.log"); }
  // The texts of the Notify calls made to the session's notification
  // service (its own forwarding of each to the Shell is left out), as
  // dbus-monitor saw them on the bus.
  std::vector<std::string> Notifications() const;

  // gsettings set schema key value, as the session's user.
  void Set(const std::string& schema, const std::string& key, const std::string& value) const;
  // Runs the body of a JavaScript function in the Shell; what it returns,
  // as a string. Throws when the Shell cannot run it.
  std::string Eval(const std::string& body) const;

 private:
  std::unique_ptr<ChildProcess> shell_;
  std::unique_ptr<ChildProcess> monitor_;
  int monitors_;
  int scale_ = 1;
  mutable int evals_ = 0;
  mutable int screens_ = 0;
  int wallpapers_ = 0;
};

}  // namespace vorneka::e2e
