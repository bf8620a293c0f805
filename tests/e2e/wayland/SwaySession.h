// A headless sway session of the test's own, run as an unprivileged user
// (sway refuses root: as root the compositor and every client run as the
// vorneka-e2e user that scripts/setup makes), with its own runtime folder
// and session bus (dbus-run-session). The output is 1920 x 1080 physical
// pixels at the given scale; a virtual pointer and keyboard stand in for
// the devices a headless compositor has none of. The user's hand:
// `swaymsg seat - cursor`, wtype; the eyes: grim; the clipboard: wl-paste.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/Image.h"
#include "e2e/linux/ChildProcess.h"
#include "e2e/wayland/HeadlessSession.h"

namespace vorneka::e2e {

class SwaySession final : public HeadlessSession {
 public:
  // configLines: more lines for sway's configuration (key bindings).
  explicit SwaySession(int scale = 1, const std::vector<std::string>& configLines = {});
  ~SwaySession() override;

  static constexpr int kWidth = 1920;  // physical pixels
  static constexpr int kHeight = 1080;
  int Scale() const { return scale_; }

  // Shows picture (kWidth x kHeight) as the wallpaper: ends the swaybg
  // before and starts a new one, and waits until the picture is seen at
  // probe (physical pixels; by default a corner nothing else covers).
  void Wallpaper(const Image& picture, Point probe = {kWidth - 2, kHeight - 2});

  // Adds a headless output (`swaymsg create_output`) of width x height
  // physical pixels at the scale with its top left at `at` in the layout,
  // showing colour (or picture, width x height, where given) as its
  // wallpaper, and focuses it; its name.
  std::string AddOutput(Point at, int width, int height, Pixel colour, int scale = 1,
                        const Image* picture = nullptr);
  // One output's physical pixels, as grim reads them.
  Image OutputScreen(const std::string& name) const;

  // The screen's physical pixels inside area, as grim reads them.
  Image Screen(const Rect& area) const;
  Pixel PixelAt(int x, int y) const { return Screen({x, y, 1, 1}).At(0, 0); }

  // The seat's cursor, in logical coordinates, and its left button.
  void MoveTo(int x, int y) const;
  // The pointer moved by the session's own pointer device, as a hand moves
  // it: what a drag needs (see WaylandDevices.cpp).
  // layout: the size of the outputs' layout in logical pixels, when there
  // is more than the first output.
  void Glide(int x, int y, Point layout = {}) const;
  void Button(bool down) const;
  // wtype with these arguments ("-k", "Return"; "-M", "ctrl", "p", ...).
  void Type(const std::vector<std::string>& arguments) const;
  // Shift held down or let go on the session's own keyboard.
  void Shift(bool down) const;

 private:
  void Device(const std::string& command) const;

  int scale_;
  std::unique_ptr<ChildProcess> sway_;
  std::unique_ptr<ChildProcess> devices_;
  std::unique_ptr<ChildProcess> wallpaper_;
  std::string swaySocket_;
  int pictures_ = 0;
  std::filesystem::path wallpaperFile_;
};

}  // namespace vorneka::e2e
