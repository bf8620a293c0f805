// The program's own connection to the Wayland compositor, beside Qt's: the
// overlay's layer surface, screen copies and the clipboard need protocols
// Qt does not offer. Events are read whenever the socket has data and
// dispatched before the event loop sleeps, so nothing polls. It also keeps
// the seat's pointer and keyboard and hands their events to one sink (the
// overlay), with the keyboard's map and modifiers read through xkbcommon.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/Geometry.h"
#include "platform/linux/wayland/OutputLayout.h"

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_shm;
struct wl_seat;
struct wl_output;
struct wl_pointer;
struct wl_keyboard;
struct wl_surface;
struct wl_data_device_manager;
struct zwlr_layer_shell_v1;
struct xdg_wm_base;
struct zwlr_screencopy_manager_v1;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;
class QSocketNotifier;

namespace vorneka::linuxshell {

// What the seat's devices report, in surface-local logical coordinates.
class InputSink {
 public:
  virtual ~InputSink() = default;
  virtual void PointerEnter(wl_surface* surface, std::uint32_t serial, double x, double y) = 0;
  virtual void PointerMotion(double x, double y) = 0;
  virtual void PointerButton(std::uint32_t button, bool pressed) = 0;
  // The key's xkb keycode and its keysym with the current modifiers.
  virtual void KeyPressed(std::uint32_t keycode, std::uint32_t keysym) = 0;
};

class WaylandConnection {
 public:
  // nullptr when no compositor answers or it lacks wl_compositor, wl_shm,
  // wl_seat or wl_output.
  static std::unique_ptr<WaylandConnection> Open();
  ~WaylandConnection();
  WaylandConnection(const WaylandConnection&) = delete;
  WaylandConnection& operator=(const WaylandConnection&) = delete;

  wl_display* Display() const { return display_; }
  wl_compositor* Compositor() const { return compositor_; }
  wl_shm* Shm() const { return shm_; }
  wl_seat* Seat() const { return seat_; }
  // The output the overlay last landed on (the first before that); the
  // screen copies read it.
  wl_output* Output() const { return Active().output; }
  wl_pointer* Pointer() const { return pointer_; }
  wl_data_device_manager* DataDevices() const { return dataDevices_; }
  // nullptr where the compositor does not offer them (GNOME, KDE Plasma).
  zwlr_layer_shell_v1* LayerShell() const { return layerShell_; }
  zwlr_screencopy_manager_v1* Screencopy() const { return screencopy_; }
  // For the full-screen window of the portal path.
  xdg_wm_base* WmBase() const { return wmBase_; }
  std::uint32_t ScreencopyVersion() const { return screencopyVersion_; }

  // That output's current mode in physical pixels, and its scale.
  Rect OutputPixels() const { return {0, 0, Active().width, Active().height}; }
  int OutputScale() const { return Active().scale; }
  // That output's (or the given one's) place in the layout, logical pixels.
  Rect OutputLogical(wl_output* output = nullptr) const;
  // Makes a bound output the one above; false for one not known.
  bool UseOutput(wl_output* output);
  // Where that output's (or the given one's) top left lies in a picture of
  // the whole desktop of this size (see OutputLayout.h).
  PictureCut CutInDesktopPicture(int pictureWidth, int pictureHeight, wl_output* output = nullptr) const;

  // Every output, in the registry's order.
  struct OutputView {
    wl_output* output;
    OutputPlace place;
  };
  std::vector<OutputView> Outputs() const;
  // Runs whenever an output comes, goes, or changes its place, mode or
  // scale once known.
  void SetOutputsChanged(std::function<void()> changed) { outputsChanged_ = std::move(changed); }

  // The serial of the latest key or button event, for the clipboard.
  std::uint32_t LastInputSerial() const { return lastSerial_; }
  xkb_keymap* Keymap() const { return keymap_; }
  bool ModifierActive(const char* name) const;
  // The Latin letter ('A' to 'Z') on an xkb keycode: in the active layout
  // when it has one there, else in the first layout that has; 0 for none.
  int LatinLetter(std::uint32_t keycode) const;

  void SetInputSink(InputSink* sink) { sink_ = sink; }

  // Sends what is queued.
  void Flush();
  // Dispatches events (reading and waiting as needed) until done() holds;
  // false when the connection broke first.
  bool DispatchUntil(const std::function<bool()>& done);

 private:
  explicit WaylandConnection(wl_display* display);
  void ReadAndDispatch();

  static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t version);
  static void GlobalRemove(void* data, wl_registry*, std::uint32_t name);
  void SeatCapabilities(std::uint32_t capabilities);

  wl_display* display_;
  wl_registry* registry_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  wl_shm* shm_ = nullptr;
  wl_seat* seat_ = nullptr;
  struct OutputState {
    std::uint32_t name = 0;  // the registry's
    wl_output* output = nullptr;
    int x = 0;  // in the layout, logical pixels
    int y = 0;
    int width = 0;
    int height = 0;
    int scale = 1;
    WaylandConnection* owner = nullptr;
    zxdg_output_v1* place = nullptr;  // its logical place, where offered
    OutputPlace told;  // as of the last done event
    bool done = false;
  };
  const OutputState& Active() const;
  const OutputState* Find(wl_output* output) const;
  std::function<void()> outputsChanged_;
  std::vector<std::unique_ptr<OutputState>> outputs_;  // never empty once opened
  const OutputState* active_ = nullptr;
  wl_pointer* pointer_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  wl_data_device_manager* dataDevices_ = nullptr;
  zwlr_layer_shell_v1* layerShell_ = nullptr;
  zwlr_screencopy_manager_v1* screencopy_ = nullptr;
  xdg_wm_base* wmBase_ = nullptr;
  zxdg_output_manager_v1* outputPlaces_ = nullptr;
  void WatchPlace(OutputState& output);
  std::uint32_t screencopyVersion_ = 0;
  std::uint32_t lastSerial_ = 0;
  xkb_context* xkb_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* keyState_ = nullptr;
  InputSink* sink_ = nullptr;
  std::unique_ptr<QSocketNotifier> notifier_;
  bool broken_ = false;

  friend struct ConnectionListeners;
};

}  // namespace vorneka::linuxshell
