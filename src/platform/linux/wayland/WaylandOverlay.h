// The overlay on Wayland: a wlr layer surface on the overlay layer, anchored
// to all four edges of the output the compositor picks (the focused one),
// with the keyboard exclusively while shown. The form's frame is put into
// wl_shm buffers with damage limited to the changed rectangles; translucent
// pixels show the live screen beneath, lime ones are fully transparent.
// Buffers are in the output's physical pixels (buffer scale = output scale),
// so the form works in physical pixels and its lines stay sharp.
//
// Over every output (PlaceAll) it is one such surface per output, each
// showing its output's part of the frame: the frame is the outputs laid
// out each in its own physical pixels (PhysicalLayout), so outputs of
// different scales are each drawn and read sharp.
//
// It is also the program's IInput: the compositor tells a client where the
// pointer is and which modifiers are held only while the pointer and the
// keyboard are on one of its surfaces, which is the overlay while the form
// asks. For the same reason the whole surface takes the pointer, the
// see-through selection too (the pen draws there).
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/Image.h"
#include "core/Monitors.h"
#include "platform/linux/wayland/WaylandConnection.h"
#include "platform/linux/wayland/WaylandHotKeys.h"
#include "platform/linux/common/FormEvents.h"
#include "ports/IInput.h"
#include "ports/IOverlayWindow.h"

struct wl_buffer;
struct wl_surface;
struct wl_cursor_theme;
struct zwlr_layer_surface_v1;
struct xdg_surface;
struct xdg_toplevel;

namespace vorneka::linuxshell {

class WaylandOverlay final : public IOverlayWindow, public IInput, private InputSink {
 public:
  // The portal path's picture of the screen (see SetFrozen). At each
  // arming, before anything is shown, `take` is asked for it and calls
  // `ready` once, later, from the event loop: true once the picture is set
  // (SetFrozen), or false with the reason, and the user is told it. The
  // arming waits as long as that takes (the desktop may first ask the
  // user); hiding the overlay (the form's cancel) or a new arming meanwhile
  // gives the request up: `abandon` runs, and that request's `ready` does
  // nothing.
  using PictureReady = std::function<void(bool taken, ArmingRefusal why)>;
  struct PictureSource {
    std::function<void(PictureReady)> take;
    std::function<void()> abandon;
  };

  // events: where the overlay's mouse and keys go, and whose Frame() it
  // shows. picture, where given: the portal path's source of the picture.
  // firstFrameCommitted, where given, runs once the compositor has the
  // overlay's first frame (benchmarks).
  // The source may be dropped later (UsePictureSource({})): a `ready(true)`
  // given after that shows the live layer surface, not the picture.
  WaylandOverlay(WaylandConnection& connection, WaylandHotKeys& hotKeys, IFormEvents& events,
                 PictureSource picture = {}, std::function<void()> firstFrameCommitted = {});
  ~WaylandOverlay() override;
  WaylandOverlay(const WaylandOverlay&) = delete;
  WaylandOverlay& operator=(const WaylandOverlay&) = delete;

  // IOverlayWindow
  void Prepare(Pixel keyColour) override { keyColour_ = ColourOf(keyColour); }
  void SetBounds(const Rect&) override {}  // always the whole output
  void SetAlpha(int alpha) override;
  void Show() override;
  void Hide() override;
  void Invalidate(const Rect& rect) override;
  bool Shown() const { return parts_ > 0 && !placed_; }
  // Called when the form measures the screen at arming: puts the layer
  // surface, clear, on the output the compositor picks and makes that the
  // connection's output, so the form takes its size; Show then paints it.
  // Nothing on the portal path, or while shown.
  void Place();
  // The same over every output, for the form's measure of all monitors:
  // their rectangles in the frame (PhysicalLayout; scale 100 %, the frame
  // being in each one's physical pixels; each one's dpi from its scale). The layer surfaces are made and
  // mapped clear at once so the pointer's place is known; on the portal
  // path only the layout is taken (the windows come after the picture).
  // The connection's output becomes the one holding the pointer.
  std::vector<Monitor> PlaceAll();
  bool OverAll() const { return all_; }
  // The output under a frame area (the one it overlaps most, for a
  // selection kept within one) and its top left in the frame; the
  // connection's output, at (0, 0), when on one output.
  struct Source {
    wl_output* output = nullptr;
    Point origin{};
  };
  Source SourceOf(const Rect& area) const;

  // The portal path, for compositors without a layer shell or screen copy:
  // with a picture of the screen taken just before, the overlay is a
  // full-screen window that blends the frame over that picture (opaque,
  // dimmed as on X11 without a compositing manager). nullptr: the layer
  // surface over the live screen.
  void SetFrozen(const Image* picture) { frozen_ = picture; }
  // The picture's source from the next arming on (none: the live layer).
  void UsePictureSource(PictureSource picture) { picture_ = std::move(picture); }

  // Takes the pointer's picture off the overlay: a compositor that draws
  // the cursor into the output's pixels (a software cursor) would put it in
  // the next screen copy.
  void HidePointer();

  // IInput
  Point CursorPos() override { return cursor_; }
  bool KeyDown(int virtualKey) override;

  struct Part;
  struct Buffer {
    Part* owner = nullptr;
    wl_buffer* buffer = nullptr;
    Pixel* pixels = nullptr;
    std::size_t bytes = 0;
    int width = 0;
    int height = 0;
    bool busy = false;
    std::vector<Rect> missed;  // changed in the frame since this buffer was drawn (frame pixels)
  };
  // One surface: the only one, or one output's.
  struct Part {
    WaylandOverlay* overlay = nullptr;
    wl_output* output = nullptr;  // bound to; nullptr: the compositor's pick
    Rect bounds;                  // in the frame
    int scale = 1;
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    xdg_surface* window = nullptr;
    xdg_toplevel* toplevel = nullptr;
    bool configured = false;
    // A window of the compositor's pick: mapped small and clear first, then
    // made full-screen on the output it entered (see ShowWindow).
    bool mappedSmall = false;
    bool fullScreenAsked = false;
    int configuredWidth = 0;  // the layer surface's size in logical pixels, as configured
    int configuredHeight = 0;
    Buffer buffers[2];
    std::vector<Rect> damage;  // frame pixels
  };

 private:
  // InputSink
  void PointerEnter(wl_surface* surface, std::uint32_t serial, double x, double y) override;
  void PointerMotion(double x, double y) override;
  void PointerButton(std::uint32_t button, bool pressed) override;
  void KeyPressed(std::uint32_t keycode, std::uint32_t keysym) override;

  void QueuePaint();
  void Paint();
  // False when it only mapped a window small, before its full screen.
  bool Paint(Part& part, const Image& frame);
  // A buffer of that size; a new one has all of whole (frame pixels) to draw.
  bool Ready(Buffer& buffer, int width, int height, const Rect& whole);
  void Draw(const Part& part, Buffer& buffer, const Image& frame, const Rect& rect) const;
  void Refuse(ArmingRefusal why);
  void InvalidateAll();
  int ShiftState() const;
  void LoadCursor();

  static void Configure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t width,
                        std::uint32_t height);
  static void Closed(void* data, zwlr_layer_surface_v1* layer);
  static void Released(void* data, wl_buffer* buffer);
  static void WindowConfigure(void* data, xdg_surface* surface, std::uint32_t serial);
  static void WindowClosed(void* data, xdg_toplevel* toplevel);
  void ShowWindow();
  void ShowWindow(Part& part);
  void ShowLayer();
  void CreateLayer(Part& part);
  void AddSurfaceListener(Part& part);
  void MapClear(Part& part);
  bool Sync();
  Part& NewPart(wl_output* output, const Rect& bounds, int scale);
  void DestroySurfaces(Part& part);

  WaylandConnection& connection_;
  WaylandHotKeys& hotKeys_;
  IFormEvents& events_;
  PictureSource picture_;
  bool waiting_ = false;  // for the picture of this arming
  unsigned asked_ = 0;    // armings that asked for a picture
  const std::function<void()> firstFrame_;
  QObject context_;
  Pixel keyColour_ = ColourOf(kLime);
  std::uint8_t alpha_ = 255;
  std::uint8_t scaled_[256] = {};  // c * alpha / 255
  // The surfaces: parts_ of them in use (kept with their buffers for the
  // next arming).
  std::vector<std::unique_ptr<Part>> surfaces_;
  std::size_t parts_ = 0;
  bool all_ = false;  // over every output, this arming
  std::vector<Monitor> layout_;  // this arming's outputs in the frame, when all_
  std::vector<wl_output*> layoutOutputs_;
  Part* entered_ = nullptr;  // the part the pointer is on
  const Image* frozen_ = nullptr;
  bool placed_ = false;  // made by Place, not shown yet
  bool framePresented_ = false;
  int scale_ = 1;  // the cursor's picture's
  bool paintQueued_ = false;
  Point cursor_{};
  struct {
    double x = 0, y = 0;
  } pointer_;  // in the surface's logical pixels
  std::uint32_t buttons_ = 0;  // ssLeft, ssRight, ssMiddle held
  wl_cursor_theme* cursorTheme_ = nullptr;
  wl_surface* cursorSurface_ = nullptr;
  Point cursorHotspot_{};
  std::uint32_t enterSerial_ = 0;
  bool pointerIn_ = false;
};

}  // namespace vorneka::linuxshell
