// See SwaySession.h.
#include "e2e/wayland/SwaySession.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "e2e/linux/PictureFiles.h"
#include "e2e/linux/Wait.h"

namespace vorneka::e2e {

// Writes sway's configuration: every output at kWidth x kHeight at the origin and the given scale,
// then the caller's lines. Starts sway on the session's bus, then the virtual devices, and returns
// only once the devices program has written its ready file; if that wait fails it throws with the
// devices' log.
SwaySession::SwaySession(int scale, const std::vector<std::string>& configLines) : scale_(scale) {
  std::ostringstream config;
  config << "output * resolution " << kWidth << "x" << kHeight << " position 0 0 scale " << scale << "\n"
         << "default_border none\nfocus_follows_mouse no\n";
  for (const auto& line : configLines) config << line << "\n";
  ScratchFolder::Put(Runtime() / "sway.config", config.str());
  const std::string ready = (Runtime() / "devices.ready").string();
  sway_ = StartUnderBus("sway -c \"$XDG_RUNTIME_DIR/sway.config\"",
                        {"WLR_BACKENDS=headless", "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1",
                         "WAYLAND_DISPLAY", "SWAYSOCK", "DBUS_SESSION_BUS_ADDRESS"},
                        Runtime() / "sway.log", [&] {
                          for (const auto& entry : std::filesystem::directory_iterator(Runtime())) {
                            const std::string name = entry.path().filename().string();
                            // A display socket starts with "wayland-" and has no dot in its name,
                            // which leaves out files beside it such as its lock file.
                            if (name.rfind("wayland-", 0) == 0 && name.find('.') == std::string::npos) {
                              waylandDisplay_ = name;
                            }
                            if (name.rfind("sway-ipc.", 0) == 0) swaySocket_ = entry.path().string();
                          }
                          // Sway counts as up once its IPC socket shows; the display name is
                          // whatever the same scan found.
                          return !swaySocket_.empty();
                        });
  // Set only here, since the socket's path is known only once the scan above has found it.
  extraEnvironment_ = {"SWAYSOCK=" + swaySocket_};
  // The devices program is handed devices.in, which Device writes, and the ready file it must
  // create before the wait below ends.
  devices_ = Start({Copy(VORNEKA_WAYLAND_DEVICES).string(), (Runtime() / "devices.in").string(), ready}, {}, {},
                   Runtime() / "devices.log");
  if (!WaitUntil([&] { return std::filesystem::exists(ready); })) {
    throw std::runtime_error("the virtual devices did not come:\n" + ReadText(Runtime() / "devices.log"));
  }
}

// Ends the wallpaper and the devices, both sway's clients, before sway itself.
SwaySession::~SwaySession() {
  wallpaper_.reset();
  devices_.reset();
  sway_.reset();
}

void SwaySession::Wallpaper(const Image& picture, Point probe) {
  // Each picture gets its own file numbered by pictures_, made readable to others because the
  // session's programs may run as a user other than the test's (see SwaySession.h).
  const std::filesystem::path file = Runtime() / ("wallpaper-" + std::to_string(++pictures_) + ".png");
  if (!SavePng(picture, file)) throw std::runtime_error("cannot write the wallpaper");
  std::filesystem::permissions(file, std::filesystem::perms::others_read, std::filesystem::perm_options::add);
  // A second swaybg's layer would stay under the first one's.
  wallpaper_.reset();
  auto next = Start({"swaybg", "-m", "stretch", "-i", file.string()}, {}, {}, Runtime() / "swaybg.log");
  const int x = probe.x, y = probe.y;
  // The new swaybg is kept only once the probe pixel shows the picture's colour; if the wait
  // throws, next ends it.
  if (!WaitUntil([&] { return ColourOf(PixelAt(x, y)) == ColourOf(picture.At(x, y)); })) {
    throw std::runtime_error("the wallpaper did not show:\n" + ReadText(Runtime() / "swaybg.log"));
  }
  wallpaper_ = std::move(next);
  // Kept so that AddOutput can start a single swaybg that also draws this picture again on the
  // first output.
  wallpaperFile_ = file;
}

std::string SwaySession::AddOutput(Point at, int width, int height, Pixel colour, int scale, const Image* picture) {
  // Output names come from sway's JSON by plain text search: each "name": " key gives the text up
  // to the next quote, so "name": "HEADLESS-1" gives HEADLESS-1.
  const auto names = [this] {
    std::vector<std::string> found;
    const std::string json = Output("swaymsg -t get_outputs -r");
    const std::string key = "\"name\": \"";
    for (std::size_t i = json.find(key); i != std::string::npos; i = json.find(key, i + 1)) {
      const std::size_t start = i + key.size();
      found.push_back(json.substr(start, json.find('"', start) - start));
    }
    return found;
  };
  const std::vector<std::string> before = names();
  if (before.empty() || Run({"swaymsg", "create_output"}) != 0) throw std::runtime_error("create_output failed");
  std::string name;
  // A new output is a name missing from before; if several appear, the last one listed is taken.
  if (!WaitUntil([&] {
        for (const std::string& n : names()) {
          if (std::find(before.begin(), before.end(), n) == before.end()) name = n;
        }
        return !name.empty();
      })) {
    throw std::runtime_error("the new output did not appear");
  }
  Run({"swaymsg", "output", name, "resolution", std::to_string(width) + "x" + std::to_string(height), "position",
       std::to_string(at.x), std::to_string(at.y), "scale", std::to_string(scale)});
  // Eight bytes hold '#', six hex digits and the terminator; for example, red 255, 0, 0 gives
  // "#FF0000".
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%02X%02X%02X", unsigned(RedOf(colour)), unsigned(GreenOf(colour)),
                unsigned(BlueOf(colour)));
  std::vector<std::string> its{"-c", hex};
  Pixel centre = colour;
  // With a picture, the new output shows that picture stretched, and the wait checks the picture's
  // middle pixel instead of the colour.
  if (picture != nullptr) {
    const std::filesystem::path file = Runtime() / ("wallpaper-" + std::to_string(++pictures_) + ".png");
    if (!SavePng(*picture, file)) throw std::runtime_error("cannot write the wallpaper");
    std::filesystem::permissions(file, std::filesystem::perms::others_read, std::filesystem::perm_options::add);
    its = {"-m", "stretch", "-i", file.string()};
    centre = picture->At(width / 2, height / 2);
  }
  // One swaybg for both outputs: a second one's layer would stay under.
  wallpaper_.reset();
  std::vector<std::string> argv{"swaybg", "-o", before.front(), "-m", "stretch", "-i", wallpaperFile_.string(),
                                "-o", name};
  argv.insert(argv.end(), its.begin(), its.end());
  wallpaper_ = Start(argv, {}, {}, Runtime() / "swaybg.log");
  // The centre in logical pixels; a picture read back within a step or two
  // (it may be scaled on its way).
  const Point middle{at.x + width / scale / 2, at.y + height / scale / 2};
  // The check is made at the output's centre in its own physical pixels, with each channel within
  // 2 of the expected colour.
  if (!WaitUntil([&] {
        const Pixel seen = OutputScreen(name).At(width / 2, height / 2);
        return std::abs(RedOf(seen) - RedOf(centre)) <= 2 && std::abs(GreenOf(seen) - GreenOf(centre)) <= 2 &&
               std::abs(BlueOf(seen) - BlueOf(centre)) <= 2;
      })) {
    throw std::runtime_error("the new output's wallpaper did not show:\n" + ReadText(Runtime() / "swaybg.log"));
  }
  Run({"swaymsg", "focus", "output", name});
  // With at (1920, 0) and 2560 x 1440 at scale 2, the cursor goes to logical (2560, 360).
  MoveTo(middle.x, middle.y);
  return name;
}

Image SwaySession::OutputScreen(const std::string& name) const {
  // grim writes the output's pixels as PPM to its standard output; a result that does not decode
  // throws.
  const auto picture = DecodePpm(Output("grim -t ppm -o '" + name + "' -"));
  if (!picture) throw std::runtime_error("grim gave no picture of " + name);
  return *picture;
}

Image SwaySession::Screen(const Rect& area) const {
  // grim takes the region in logical coordinates and gives physical pixels.
  std::ostringstream region;
  // At scale 2, area {100, 50, 4, 4} asks for "50,25 2x2". A size below one logical pixel is
  // raised to 1, so PixelAt at scale 2 gets a 2 x 2 block and reads its top left.
  region << area.left / scale_ << "," << area.top / scale_ << " " << std::max(1, area.width / scale_) << "x"
         << std::max(1, area.height / scale_);
  const auto picture = DecodePpm(Output("grim -t ppm -g '" + region.str() + "' -"));
  if (!picture) throw std::runtime_error("grim gave no picture");
  return *picture;
}

void SwaySession::MoveTo(int x, int y) const {
  Run({"swaymsg", "seat", "-", "cursor", "set", std::to_string(x), std::to_string(y)});
}

void SwaySession::Button(bool down) const {
  Run({"swaymsg", "seat", "-", "cursor", down ? "press" : "release", "button1"});
}

void SwaySession::Type(const std::vector<std::string>& arguments) const {
  std::vector<std::string> argv{"wtype"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  Run(argv);
}

void SwaySession::Device(const std::string& command) const {
  // The stream opens the file truncated, so each command replaces the last one.
  std::ofstream(Runtime() / "devices.in") << command << "\n";
}

void SwaySession::Glide(int x, int y, Point layout) const {
  // A zero layout width stands for the first output alone, at its logical size: 960 x 540 at scale
  // 2, for example.
  if (layout.x == 0) layout = {kWidth / scale_, kHeight / scale_};
  Device("move " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(layout.x) + " " +
         std::to_string(layout.y));
}

void SwaySession::Shift(bool down) const { Device(down ? "shift 1" : "shift 0"); }

}  // namespace vorneka::e2e
