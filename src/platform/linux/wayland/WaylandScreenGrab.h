// Reading the screen on Wayland with wlr-screencopy (sway, Hyprland, river,
// labwc, Wayfire): the whole output is copied, in its physical pixels, into
// a wl_shm buffer made once and reused, and the area cut out of it. The
// copy shows the overlay too: inside the selection it is fully transparent,
// and the strokes on it are laid over the picture from the form's own
// pixels anyway. Also IScreen: the output's size in physical pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "core/Image.h"
#include "platform/linux/wayland/WaylandConnection.h"
#include "ports/IScreen.h"
#include "ports/IScreenGrab.h"

struct wl_buffer;
struct wl_output;

namespace vorneka::linuxshell {

class WaylandScreenGrab final : public IScreenGrab, public IScreen {
 public:
  // beforeCopy, where given, runs before each copy (the overlay takes the
  // pointer's picture off); beforeMeasure each time the size is asked (the
  // overlay lands on its output).
  // readArea, where given, reads the screen where the compositor offers no
  // screen copy (KWin's ScreenShot2): an area of the layout in logical
  // pixels, given in physical ones, empty when it cannot.
  // Over every output: measureAll gives the outputs' places in the frame
  // (the overlay's PlaceAll), and sourceOf the output an area of the frame
  // is read from, with that output's top left in the frame.
  struct Source {
    wl_output* output = nullptr;  // nullptr: the connection's output
    Point origin{};
  };
  struct AllOutputs {
    std::function<std::vector<Monitor>()> measure;
    std::function<Source(const Rect&)> sourceOf;
  };
  explicit WaylandScreenGrab(WaylandConnection& connection, std::function<void()> beforeCopy = {},
                             std::function<void()> beforeMeasure = {},
                             std::function<Image(const Rect&)> readArea = {}, AllOutputs all = {})
      : connection_(connection),
        beforeCopy_(std::move(beforeCopy)),
        beforeMeasure_(std::move(beforeMeasure)),
        readArea_(std::move(readArea)),
        all_(std::move(all)) {}
  ~WaylandScreenGrab() override;
  WaylandScreenGrab(const WaylandScreenGrab&) = delete;
  WaylandScreenGrab& operator=(const WaylandScreenGrab&) = delete;

  // The portal path: reads come from this picture, taken at arming.
  void SetFrozen(const Image* picture) { frozen_ = picture; }

  // IScreenGrab
  Image Grab(const Rect& area) override;

  // IScreen
  Rect PrimaryScreen() override {
    if (beforeMeasure_) beforeMeasure_();
    return connection_.OutputPixels();
  }
  std::vector<Monitor> AllMonitors() override {
    return all_.measure ? all_.measure() : IScreen::AllMonitors();
  }
  Pixel AppWorkspaceColour() override { return Rgb(171, 171, 171); }
  // The output's scale (an integer; the buffers are drawn at it) as dots
  // per inch: 192 at scale 2.
  int Dpi() override { return 96 * connection_.OutputScale(); }

  // The whole output (the connection's, or the one given) copied into the
  // reused buffer; false when the compositor cannot. The pixels stay valid
  // until the next copy.
  bool CopyOutput(wl_output* output = nullptr);
  const std::uint32_t* Pixels() const { return pixels_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  struct Copy;
  bool Ready(std::uint32_t format, int width, int height, int stride);

  WaylandConnection& connection_;
  const std::function<void()> beforeCopy_;
  const std::function<void()> beforeMeasure_;
  const std::function<Image(const Rect&)> readArea_;
  const AllOutputs all_;
  const Image* frozen_ = nullptr;
  wl_buffer* buffer_ = nullptr;
  std::uint32_t* pixels_ = nullptr;
  std::size_t bytes_ = 0;
  std::uint32_t format_ = 0;
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;  // bytes
  bool yInverted_ = false;
};

}  // namespace vorneka::linuxshell
