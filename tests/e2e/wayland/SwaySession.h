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
#include "fakes/ScratchFolder.h"

namespace vorneka::e2e {

// The whole file; empty when it is not there.
std::string ReadText(const std::filesystem::path& file);

class SwaySession {
 public:
  // configLines: more lines for sway's configuration (key bindings).
  explicit SwaySession(int scale = 1, const std::vector<std::string>& configLines = {});
  ~SwaySession();
  SwaySession(const SwaySession&) = delete;
  SwaySession& operator=(const SwaySession&) = delete;

  static constexpr int kWidth = 1920;  // physical pixels
  static constexpr int kHeight = 1080;
  int Scale() const { return scale_; }
  const std::filesystem::path& Runtime() const { return runtime_.Path(); }

  // Makes path the session's user's (when the test runs as root).
  static void GiveToTestUser(const std::filesystem::path& path);
  // A copy of a program of the build tree in the session's runtime folder,
  // which its user can reach wherever the tree lies (a clone in a folder
  // only its owner may enter); the copy's path.
  std::filesystem::path Copy(const std::filesystem::path& program) const;
  // The session's variables (WAYLAND_DISPLAY, SWAYSOCK, the bus, no DISPLAY).
  std::vector<std::string> Environment() const;
  // Starts argv as the session's user with its variables and env's, in
  // workDir (by default the runtime folder).
  std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
                                      const std::filesystem::path& workDir = {},
                                      const std::filesystem::path& log = {}) const;
  // Runs argv to its end; its exit code (nullopt: did not end in time).
  std::optional<int> Run(const std::vector<std::string>& argv) const;
  // Runs a shell command line; its standard output.
  std::string Output(const std::string& commandLine) const;

  // Shows picture (kWidth x kHeight) as the wallpaper: ends the swaybg
  // before and starts a new one, and waits until the picture is seen at
  // probe (physical pixels; by default a corner nothing else covers).
  void Wallpaper(const Image& picture, Point probe = {kWidth - 2, kHeight - 2});

  // Adds a headless output (`swaymsg create_output`) of width x height
  // pixels at scale 1 with its top left at `at` in the layout, showing
  // colour as its wallpaper, and focuses it; its name.
  std::string AddOutput(Point at, int width, int height, Pixel colour);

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
  ScratchFolder runtime_;
  std::vector<std::string> asUser_;  // setpriv's prefix when run as root
  std::unique_ptr<ChildProcess> sway_;
  std::unique_ptr<ChildProcess> devices_;
  std::unique_ptr<ChildProcess> wallpaper_;
  std::string waylandDisplay_;
  std::string swaySocket_;
  std::string bus_;
  int pictures_ = 0;
  std::filesystem::path wallpaperFile_;
};

}  // namespace vorneka::e2e
