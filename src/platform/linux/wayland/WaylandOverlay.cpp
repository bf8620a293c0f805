// See WaylandOverlay.h.
#include "platform/linux/wayland/WaylandOverlay.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <QMetaObject>
#include <algorithm>
#include <utility>

#include "core/HotKey.h"
#include "platform/linux/wayland/LayerShellProtocol.h"
#include "xdg-shell-client-protocol.h"

namespace vorneka::linuxshell {
namespace {

// The virtual-key code of a keysym the form or a hot key may want; 0 else.
int VirtualKeyOf(std::uint32_t keysym) {
  if (keysym == XKB_KEY_Escape) return kVkEscape;
  if (keysym == XKB_KEY_Return || keysym == XKB_KEY_KP_Enter) return kVkReturn;
  if (keysym == XKB_KEY_space) return 32;
  // The keysyms are consecutive, so digits map to '0'..'9' and F5 gives 112 + 4 = 116.
  if (keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9) return int('0' + (keysym - XKB_KEY_0));
  if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F24) return int(112 + (keysym - XKB_KEY_F1));
  return 0;
}

Rect Union(const std::vector<Rect>& rects) {
  // Expects at least one rectangle, because it starts from front(). For example, {0,0,10,10} and
  // {20,5,5,5} give {0,0,25,10}.
  Rect all = rects.front();
  for (const Rect& r : rects) {
    const int left = std::min(all.left, r.left), top = std::min(all.top, r.top);
    const int right = std::max(all.Right(), r.Right()), bottom = std::max(all.Bottom(), r.Bottom());
    all = {left, top, right - left, bottom - top};
  }
  return all;
}

}  // namespace

WaylandOverlay::WaylandOverlay(WaylandConnection& connection, WaylandHotKeys& hotKeys, IFormEvents& events,
                               PictureSource picture, std::function<void()> firstFrameCommitted)
    : connection_(connection),
      hotKeys_(hotKeys),
      events_(events),
      picture_(std::move(picture)),
      firstFrame_(std::move(firstFrameCommitted)) {
  // Builds the opacity table before any drawing can use it.
  SetAlpha(255);
  // Pointer and keyboard events from the connection come here from now on.
  connection_.SetInputSink(this);
}

WaylandOverlay::~WaylandOverlay() {
  // Cleared first, so no event reaches the overlay while it is torn down.
  connection_.SetInputSink(nullptr);
  Hide();
  // Parts kept past parts_ still own buffers, so every one in surfaces_ is freed, not just those
  // shown.
  for (const std::unique_ptr<Part>& part : surfaces_) {
    for (Buffer& b : part->buffers) {
      if (b.buffer != nullptr) wl_buffer_destroy(b.buffer);
      if (b.pixels != nullptr) munmap(b.pixels, b.bytes);
    }
  }
  if (cursorSurface_ != nullptr) wl_surface_destroy(cursorSurface_);
  if (cursorTheme_ != nullptr) wl_cursor_theme_destroy(cursorTheme_);
  // Sends the destroy requests before the connection can be dropped.
  connection_.Flush();
}

void WaylandOverlay::SetAlpha(int alpha) {
  const auto value = std::uint8_t(std::clamp(alpha, 0, 255));
  // Skips only when both alpha_ and the table's top entry already match, so the first call always
  // builds the table.
  if (value == alpha_ && scaled_[255] == value) return;
  alpha_ = value;
  // Rounded to nearest. At alpha 128, channel 255 gives (32640 + 127) / 255 = 128 and channel 100
  // gives 12927 / 255 = 50.
  for (int c = 0; c < 256; ++c) scaled_[c] = std::uint8_t((c * value + 127) / 255);
  if (!Shown()) return;
  InvalidateAll();
}

WaylandOverlay::Part& WaylandOverlay::NewPart(wl_output* output, const Rect& bounds, int scale) {
  // The kept ones first: their buffers may fit again.
  if (parts_ == surfaces_.size()) {
    // Parts are heap-allocated because pointers to them and to their buffers are listener data and
    // must survive the vector growing. Each buffer's owner is set once, here.
    surfaces_.push_back(std::make_unique<Part>());
    surfaces_.back()->overlay = this;
    for (Buffer& b : surfaces_.back()->buffers) b.owner = surfaces_.back().get();
  }
  // surfaces_[0..parts_) are the parts in use; parts_ resets to 0 on Hide.
  Part& part = *surfaces_[parts_++];
  part.output = output;
  part.bounds = bounds;
  part.scale = scale;
  // Surface handles were already cleared by DestroySurfaces. Only the configure state and damage
  // need a fresh start.
  part.configured = false;
  part.damage.clear();
  return part;
}

void WaylandOverlay::Show() {
  if (Shown()) return;
  if (picture_.take) {
    // A new arming while the last one still waits asks afresh.
    if (std::exchange(waiting_, true)) picture_.abandon();
    // Each request gets a number. A callback whose number is stale, or that arrives after Hide
    // cleared waiting_, does nothing; for example, a second arming bumps asked_ to 2 and the
    // answer to request 1 is dropped.
    const unsigned asked = ++asked_;
    picture_.take([this, asked](bool taken, ArmingRefusal why) {
      if (!waiting_ || asked != asked_) return;
      waiting_ = false;
      if (!taken)
        Refuse(why);
      else if (picture_.take)
        ShowWindow();
      else
        ShowLayer();  // the source was dropped meanwhile: the screen is read live
    });
    return;
  }
  ShowLayer();
}

void WaylandOverlay::ShowLayer() {
  if (connection_.LayerShell() == nullptr) {
    // Without the layer protocol no overlay surface can be made, so the arming is refused.
    Refuse(ArmingRefusal::kNoOverlayLayer);
    return;
  }
  if (placed_) {
    // Placed while the form measured the screen: now in the landed
    // output's pixels (the single surface's output is known only now).
    placed_ = false;
    if (!all_) {
      Part& part = *surfaces_.front();
      // Only the single surface is rescaled. Parts made by PlaceAll already carry their own
      // output's bounds and scale.
      part.scale = connection_.OutputScale();
      part.bounds = connection_.OutputPixels();
      wl_surface_set_buffer_scale(part.surface, part.scale);
    }
    // The next commit counts as the first frame again, and any button held from before is
    // forgotten.
    framePresented_ = false;
    buttons_ = 0;
    InvalidateAll();
    return;
  }
  all_ = false;
  Part& part = NewPart(nullptr, connection_.OutputPixels(), connection_.OutputScale());
  CreateLayer(part);
  framePresented_ = false;
  buttons_ = 0;
  InvalidateAll();
}

void WaylandOverlay::MapClear(Part& part) {
  Buffer& clear = part.buffers[0];
  // Sized to what the configure gave, at buffer scale 1, so the buffer matches the surface
  // exactly. A busy buffer or a failed allocation commits nothing and leaves the surface unmapped.
  if (!clear.busy && Ready(clear, part.configuredWidth, part.configuredHeight, part.bounds)) {
    std::fill(clear.pixels, clear.pixels + std::size_t(clear.width) * std::size_t(clear.height), Pixel(0));
    // The next paint into this buffer must redraw the whole part, since it now holds only zeros.
    clear.missed = {part.bounds};
    wl_surface_set_buffer_scale(part.surface, 1);
    wl_surface_attach(part.surface, clear.buffer, 0, 0);
    wl_surface_damage_buffer(part.surface, 0, 0, clear.width, clear.height);
    wl_surface_commit(part.surface);
    clear.busy = true;
  }
}

bool WaylandOverlay::Sync() {
  bool synced = false;
  // The sync answer comes only after every earlier request is handled, so any events those
  // requests caused have been dispatched by then.
  wl_callback* sync = wl_display_sync(connection_.Display());
  static constexpr wl_callback_listener done{
      [](void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; }};
  wl_callback_add_listener(sync, &done, &synced);
  connection_.Flush();
  // synced lives on this stack frame; the loop returns only once it is set or the connection
  // broke.
  const bool answered = connection_.DispatchUntil([&synced] { return synced; });
  if (answered) wl_callback_destroy(sync);
  return answered;
}

void WaylandOverlay::Place() {
  // The form takes the screen's size at arming, just before it shows the
  // overlay; a layer surface given no output lands on the one the
  // compositor picks (the focused one), which only the surface's enter
  // tells. So the surface is made and mapped clear first, its output noted,
  // and the form then measures that output.
  if (parts_ > 0) return;
  // With parts_ at 0 this is a single-surface placing, even after an earlier PlaceAll.
  all_ = false;
  // With a frozen picture or no layer protocol, nothing is placed now; Show does all the work
  // later.
  if (picture_.take || connection_.LayerShell() == nullptr) return;
  Part& part = NewPart(nullptr, connection_.OutputPixels(), connection_.OutputScale());
  CreateLayer(part);
  placed_ = true;
  // The wait also ends when the part is taken away, for instance by Closed calling Hide during
  // dispatch.
  if (!connection_.DispatchUntil([this] { return parts_ == 0 || surfaces_.front()->configured; }) || parts_ == 0) {
    return;
  }
  MapClear(part);
  // The enter comes with the commit that maps the surface, before the
  // answer to a sync sent after it.
  Sync();
  // Hide may run while Sync dispatches, and then part is no longer in use.
  if (parts_ == 0) return;
  part.scale = connection_.OutputScale();
  part.bounds = connection_.OutputPixels();
  // The last pointer position in the surface's logical pixels, scaled to physical ones: 100.5, 40
  // at scale 2 gives 201, 80.
  cursor_ = {int(pointer_.x * part.scale), int(pointer_.y * part.scale)};
  // Measured but never shown (the arming stopped short): taken away.
  QMetaObject::invokeMethod(&context_, [this] { if (placed_) Hide(); }, Qt::QueuedConnection);
}

std::vector<Monitor> WaylandOverlay::PlaceAll() {
  // A layout already placed for all outputs is reused. A single placed surface is taken down
  // first, so the new surfaces cover every output.
  if (parts_ > 0 && all_) return layout_;
  if (parts_ > 0) Hide();
  const std::vector<WaylandConnection::OutputView> outputs = connection_.Outputs();
  std::vector<OutputPlace> places;
  for (const auto& o : outputs) places.push_back(o.place);
  const std::vector<Rect> rects = PhysicalLayout(places);
  all_ = true;
  layout_.clear();
  layoutOutputs_.clear();
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    // The read-outs and hint at each output's own scale.
    layout_.push_back({rects[i], 100, 96 * std::max(1, outputs[i].place.scale)});
    layoutOutputs_.push_back(outputs[i].output);
  }
  // The layout is returned even when no surface can be made here; ShowWindow later builds its
  // windows from layout_.
  if (picture_.take || connection_.LayerShell() == nullptr || outputs.empty()) return layout_;
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    CreateLayer(NewPart(outputs[i].output, rects[i], std::max(1, outputs[i].place.scale)));
  }
  placed_ = true;
  const auto allConfigured = [this] {
    // Counts as done once Hide has removed the parts, so the dispatch loop ends.
    if (parts_ == 0) return true;
    for (std::size_t i = 0; i < parts_; ++i) {
      if (!surfaces_[i]->configured) return false;
    }
    return true;
  };
  if (!connection_.DispatchUntil(allConfigured) || parts_ == 0) return layout_;
  for (std::size_t i = 0; i < parts_; ++i) MapClear(*surfaces_[i]);
  Sync();
  if (parts_ == 0) return layout_;
  // Back at the outputs' own scales.
  for (std::size_t i = 0; i < parts_; ++i) wl_surface_set_buffer_scale(surfaces_[i]->surface, surfaces_[i]->scale);
  // If the pointer entered one of the new surfaces during the dispatch, that surface's output
  // becomes the active one.
  if (entered_ != nullptr) connection_.UseOutput(entered_->output);
  QMetaObject::invokeMethod(&context_, [this] { if (placed_) Hide(); }, Qt::QueuedConnection);
  return layout_;
}

WaylandOverlay::Source WaylandOverlay::SourceOf(const Rect& area) const {
  if (!all_ || layout_.empty()) return {connection_.Output(), {0, 0}};
  std::size_t best = 0;
  // Starting below zero means the first monitor wins when the area overlaps none. For example, an
  // area covering 300x200 of monitor 0 and 500x200 of monitor 1 picks monitor 1.
  long long bestArea = -1;
  for (std::size_t i = 0; i < layout_.size(); ++i) {
    const Rect inside = Intersect(area, layout_[i].bounds);
    const long long size = inside.Empty() ? 0 : (long long)inside.width * inside.height;
    if (size > bestArea) {
      best = i;
      bestArea = size;
    }
  }
  // Returns the output to read and its top left in the layout, so the area can be shifted into
  // that output's own pixels.
  return {layoutOutputs_[best], {layout_[best].bounds.left, layout_[best].bounds.top}};
}

void WaylandOverlay::CreateLayer(Part& part) {
  static constexpr zwlr_layer_surface_v1_listener listener{&WaylandOverlay::Configure, &WaylandOverlay::Closed};
  part.surface = wl_compositor_create_surface(connection_.Compositor());
  AddSurfaceListener(part);
  wl_surface_set_buffer_scale(part.surface, part.scale);
  // A null output leaves the choice to the compositor; a part from PlaceAll names its own output.
  part.layer = zwlr_layer_shell_v1_get_layer_surface(connection_.LayerShell(), part.surface, part.output,
                                                     ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "vorneka");
  // Anchored on all four edges with no size set, so the compositor sends the output's full size in
  // the configure.
  zwlr_layer_surface_v1_set_anchor(part.layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                   ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                                   ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
  zwlr_layer_surface_v1_set_exclusive_zone(part.layer, -1);  // over panels too
  zwlr_layer_surface_v1_set_keyboard_interactivity(part.layer,
                                                   ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
  zwlr_layer_surface_v1_add_listener(part.layer, &listener, &part);
  wl_surface_commit(part.surface);  // no buffer: asks for the first configure
  connection_.Flush();
}

void WaylandOverlay::AddSurfaceListener(Part& part) {
  // The output the single surface is on is the one the screen copies read.
  static constexpr wl_surface_listener listener{
      [](void* data, wl_surface*, wl_output* output) {
        // Entering a surface is how the single part learns its output.
        auto& part = *static_cast<Part*>(data);
        auto& self = *part.overlay;
        if (part.output != nullptr) return;  // one of every output's: bound to it
        const wl_output* before = self.connection_.Output();
        self.connection_.UseOutput(output);
        // A window waiting to go full screen asks for it exactly once, on the output it first
        // entered.
        if (part.toplevel != nullptr && !std::exchange(part.fullScreenAsked, true)) {
          xdg_toplevel_set_fullscreen(part.toplevel, output);
          self.connection_.Flush();
        }
        // A frozen picture of every output: the part shown follows the
        // output the window landed on.
        if (self.frozen_ != nullptr && self.connection_.Output() != before) self.InvalidateAll();
      },
      [](void*, wl_surface*, wl_output*) {}};
  wl_surface_add_listener(part.surface, &listener, &part);
}

void WaylandOverlay::ShowWindow() {
  if (connection_.WmBase() == nullptr) {
    Refuse(ArmingRefusal::kNoWindows);
    return;
  }
  if (all_) {
    // One full-screen window per output, each showing its part.
    for (std::size_t i = 0; i < layout_.size(); ++i) {
      // A monitor gone since PlaceAll leaves the scale at 1.
      int scale = 1;
      for (const auto& o : connection_.Outputs()) {
        if (o.output == layoutOutputs_[i]) scale = std::max(1, o.place.scale);
      }
      ShowWindow(NewPart(layoutOutputs_[i], layout_[i].bounds, scale));
    }
  } else {
    // The single window starts at the active output's size; its enter moves it later.
    ShowWindow(NewPart(nullptr, connection_.OutputPixels(), connection_.OutputScale()));
  }
  framePresented_ = false;
  buttons_ = 0;
  InvalidateAll();
}

void WaylandOverlay::ShowWindow(Part& part) {
  static constexpr xdg_surface_listener surfaceListener{&WaylandOverlay::WindowConfigure};
  // Only close is handled. The stubs fill the configure, bounds and capabilities slots of the
  // table.
  static constexpr xdg_toplevel_listener toplevelListener{
      [](void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}, &WaylandOverlay::WindowClosed,
      [](void*, xdg_toplevel*, int32_t, int32_t) {}, [](void*, xdg_toplevel*, wl_array*) {}};
  part.surface = wl_compositor_create_surface(connection_.Compositor());
  AddSurfaceListener(part);
  wl_surface_set_buffer_scale(part.surface, part.scale);
  part.window = xdg_wm_base_get_xdg_surface(connection_.WmBase(), part.surface);
  xdg_surface_add_listener(part.window, &surfaceListener, &part);
  part.toplevel = xdg_surface_get_toplevel(part.window);
  xdg_toplevel_add_listener(part.toplevel, &toplevelListener, &part);
  xdg_toplevel_set_app_id(part.toplevel, "vorneka");
  xdg_toplevel_set_title(part.toplevel, "Ворнека");
  // A window of the compositor's pick asks for full screen once it is
  // mapped, on the output it entered: asked before, GNOME Shell puts it on
  // the primary monitor whatever the pointer. So it is first mapped small
  // and clear (Paint), and lands where a new window that fits does, on the
  // pointer's monitor.
  part.mappedSmall = false;
  // A part bound to an output asks for full screen at once. The single window waits for its first
  // enter, and meanwhile Paint maps it small.
  part.fullScreenAsked = part.output != nullptr;
  if (part.output != nullptr) xdg_toplevel_set_fullscreen(part.toplevel, part.output);
  wl_surface_commit(part.surface);
  connection_.Flush();
}

void WaylandOverlay::WindowConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
  auto& part = *static_cast<Part*>(data);
  // The ack goes out with the next commit. The window's size is not recorded, because its buffers
  // follow part.bounds.
  xdg_surface_ack_configure(surface, serial);
  part.configured = true;
  // A window configure also marks the whole part for repainting, since the compositor can drop a
  // window's contents.
  part.overlay->InvalidateAll();
}

void WaylandOverlay::WindowClosed(void* data, xdg_toplevel*) {
  auto& self = *static_cast<Part*>(data)->overlay;
  // The compositor closing a window ends the capture as Esc does.
  self.Hide();
  self.hotKeys_.PostHotKey(kCancelHotKeyId);
}

void WaylandOverlay::DestroySurfaces(Part& part) {
  // Role objects are destroyed before the wl_surface they wrap, toplevel before xdg_surface. The
  // buffers are kept for reuse.
  if (part.layer != nullptr) zwlr_layer_surface_v1_destroy(part.layer);
  if (part.toplevel != nullptr) xdg_toplevel_destroy(part.toplevel);
  if (part.window != nullptr) xdg_surface_destroy(part.window);
  if (part.surface != nullptr) wl_surface_destroy(part.surface);
  part.toplevel = nullptr;
  part.window = nullptr;
  part.layer = nullptr;
  part.surface = nullptr;
  part.configured = false;
  part.damage.clear();
  // Whatever the buffers hold is stale by the next showing, which puts the
  // whole frame anyway.
  for (Buffer& b : part.buffers) b.missed.clear();
}

void WaylandOverlay::Hide() {
  // A picture still awaited is abandoned, so its late answer shows nothing.
  if (std::exchange(waiting_, false) && picture_.abandon) picture_.abandon();
  if (parts_ == 0) return;
  // A queued "if placed_, Hide" from Place or PlaceAll then does nothing.
  placed_ = false;
  for (std::size_t i = 0; i < parts_; ++i) DestroySurfaces(*surfaces_[i]);
  // The parts stay in surfaces_ with their buffers, ready for NewPart to reuse.
  parts_ = 0;
  entered_ = nullptr;
  pointerIn_ = false;
  connection_.Flush();
}

void WaylandOverlay::Invalidate(const Rect& rect) {
  for (std::size_t i = 0; i < parts_; ++i) {
    Part& part = *surfaces_[i];
    // rect is in frame coordinates, and each part keeps only its own share. For example,
    // {1900,0,100,100} over parts {0,0,1920,1080} and {1920,0,2560,1440} gives {1900,0,20,100} and
    // {1920,0,80,100}.
    const Rect inside = Intersect(rect, part.bounds);
    if (!inside.Empty()) part.damage.push_back(inside);
  }
  QueuePaint();
}

void WaylandOverlay::InvalidateAll() {
  // Replaces any pending rectangles with the part's whole bounds.
  for (std::size_t i = 0; i < parts_; ++i) surfaces_[i]->damage = {surfaces_[i]->bounds};
  QueuePaint();
}

void WaylandOverlay::QueuePaint() {
  // Any number of invalidations within one event-loop turn lead to a single Paint.
  if (paintQueued_) return;
  paintQueued_ = true;
  QMetaObject::invokeMethod(&context_, [this] { Paint(); }, Qt::QueuedConnection);
}

void WaylandOverlay::Configure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t width,
                               std::uint32_t height) {
  auto& part = *static_cast<Part*>(data);
  // The size, in surface coordinates, that MapClear sizes its buffer by.
  part.configuredWidth = int(width);
  part.configuredHeight = int(height);
  zwlr_layer_surface_v1_ack_configure(layer, serial);
  part.configured = true;
  // Only queues a paint; damage gathered before the configure is kept.
  part.overlay->QueuePaint();
}

void WaylandOverlay::Closed(void* data, zwlr_layer_surface_v1*) {
  // The output went away: the capture ends as Esc ends it.
  auto& self = *static_cast<Part*>(data)->overlay;
  self.Hide();
  self.hotKeys_.PostHotKey(kCancelHotKeyId);
}

void WaylandOverlay::Released(void* data, wl_buffer*) {
  auto& buffer = *static_cast<Buffer*>(data);
  buffer.busy = false;
  // A paint that found no free buffer left its damage pending; this release lets it run again.
  if (!buffer.owner->damage.empty()) buffer.owner->overlay->QueuePaint();
}

bool WaylandOverlay::Ready(Buffer& b, int width, int height, const Rect& whole) {
  // A buffer of the right size is reused. Any other buffer is destroyed and rebuilt, and a zero or
  // negative size leaves it empty and returns false.
  if (b.buffer != nullptr && b.width == width && b.height == height) return true;
  if (b.buffer != nullptr) wl_buffer_destroy(b.buffer);
  if (b.pixels != nullptr) munmap(b.pixels, b.bytes);
  b.buffer = nullptr;
  b.pixels = nullptr;
  if (width <= 0 || height <= 0) return false;
  const int stride = width * 4;
  // For example, 1920x1080 gives a stride of 7680 and 8294400 bytes.
  b.bytes = std::size_t(stride) * std::size_t(height);
  const int fd = memfd_create("vorneka-overlay", MFD_CLOEXEC);
  if (fd < 0) return false;
  void* pixels = ftruncate(fd, off_t(b.bytes)) == 0 ? mmap(nullptr, b.bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                                                    : MAP_FAILED;
  if (pixels == MAP_FAILED) {
    close(fd);
    return false;
  }
  wl_shm_pool* pool = wl_shm_create_pool(connection_.Shm(), fd, int(b.bytes));
  b.buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_ARGB8888);
  // The buffer keeps the shared memory alive, so the pool and the fd can go at once.
  wl_shm_pool_destroy(pool);
  close(fd);
  static constexpr wl_buffer_listener listener{&WaylandOverlay::Released};
  wl_buffer_add_listener(b.buffer, &listener, &b);
  b.pixels = static_cast<Pixel*>(pixels);
  b.width = width;
  b.height = height;
  b.busy = false;
  // A new buffer holds nothing yet, so its first paint redraws the whole part.
  b.missed = {whole};
  return true;
}

void WaylandOverlay::Draw(const Part& part, Buffer& b, const Image& frame, const Rect& rect) const {
  // Premultiplied ARGB: the key colour fully transparent, the rest at the
  // form's opacity. rect is in the frame; the buffer holds the part's
  // bounds.
  const Rect r = Intersect(Intersect(rect, {0, 0, frame.Width(), frame.Height()}), part.bounds);
  const int dx = part.bounds.left, dy = part.bounds.top;
  const std::uint8_t a = alpha_;
  if (frozen_ != nullptr) {
    // Opaque: the frame at the form's opacity over the picture taken at
    // arming, which shows alone where the frame is lime.
    // The picture may cover every output: this one's part of it.
    const int rest = 255 - a;
    // Blends the frame over the picture. At alpha 255, rest is 0 and the frame shows as is; at
    // 128, top 200 over 0 gives (25600 + 127) / 255 = 100.
    const auto over = [&](int top, int under) { return std::uint8_t((top * a + under * rest + 127) / 255); };
    const PictureCut cut = connection_.CutInDesktopPicture(frozen_->Width(), frozen_->Height(), part.output);
    for (int y = r.top; y < r.Bottom(); ++y) {
      const Pixel* in = frame.Row(y) + r.left;
      Pixel* out = b.pixels + std::size_t(y - dy) * std::size_t(b.width) + (r.left - dx);
      for (int x = 0; x < r.width; ++x) {
        // Part-local pixel to picture pixel; anything that falls outside the picture shows black.
        const Point at = cut.At({r.left - dx + x, y - dy});
        const Pixel under = at.x >= 0 && at.y >= 0 && at.x < frozen_->Width() && at.y < frozen_->Height()
                                ? frozen_->At(at.x, at.y)
                                : kBlack;
        const Pixel p = in[x];
        // Where the frame has the key colour, the picture shows fully opaque.
        out[x] = ColourOf(p) == keyColour_ ? (under | 0xFF000000u)
                                           : Rgb(over(RedOf(p), RedOf(under)), over(GreenOf(p), GreenOf(under)),
                                                 over(BlueOf(p), BlueOf(under)));
      }
    }
    return;
  }
  for (int y = r.top; y < r.Bottom(); ++y) {
    const Pixel* in = frame.Row(y) + r.left;
    // Row y of the frame lands on buffer row y minus the part's top, shifted by the part's left.
    Pixel* out = b.pixels + std::size_t(y - dy) * std::size_t(b.width) + (r.left - dx);
    for (int x = 0; x < r.width; ++x) {
      const Pixel p = in[x];
      // The key colour becomes fully transparent. Every other colour is premultiplied through
      // scaled_, so alpha and channels agree.
      out[x] = ColourOf(p) == keyColour_
                   ? 0
                   : Argb(a, scaled_[RedOf(p)], scaled_[GreenOf(p)], scaled_[BlueOf(p)]);
    }
  }
}

void WaylandOverlay::Paint() {
  // The form has rendered Frame() by the time its handler returned.
  paintQueued_ = false;
  if (!Shown()) return;
  const Image& frame = events_.Frame();
  bool committed = false;
  for (std::size_t i = 0; i < parts_; ++i) {
    Part& part = *surfaces_[i];
    // A part not yet configured keeps its damage until its configure queues another paint.
    if (!part.configured || part.damage.empty()) continue;
    if (Paint(part, frame)) committed = true;
  }
  if (!committed) return;
  // One flush covers every part's requests.
  connection_.Flush();
  if (!framePresented_) {
    framePresented_ = true;
    // framePresented_ resets on each showing, so this callback runs once per showing.
    if (firstFrame_) firstFrame_();
  }
}

bool WaylandOverlay::Paint(Part& part, const Image& frame) {
  if (part.toplevel != nullptr && !part.fullScreenAsked) {
    // The window's first frame, small and clear; the damage waits for the
    // full-screen one.
    Buffer& small = part.buffers[0];
    // scale×scale buffer pixels at that buffer scale make a surface of one logical pixel. The
    // damage stays in part.damage, and false keeps the first-frame callback from running.
    if (part.mappedSmall || small.busy || !Ready(small, part.scale, part.scale, part.bounds)) return false;
    std::fill(small.pixels, small.pixels + std::size_t(part.scale) * std::size_t(part.scale), Pixel(0));
    wl_surface_attach(part.surface, small.buffer, 0, 0);
    wl_surface_damage_buffer(part.surface, 0, 0, part.scale, part.scale);
    wl_surface_commit(part.surface);
    small.busy = true;
    part.mappedSmall = true;
    connection_.Flush();
    return false;
  }
  Buffer* free = nullptr;
  for (Buffer& b : part.buffers) {
    // Takes the last buffer the compositor is not reading.
    if (!b.busy) free = &b;
  }
  // Returning true keeps the damage pending; Released queues the paint again.
  if (free == nullptr) return true;  // painted again when one comes back
  if (!Ready(*free, part.bounds.width, part.bounds.height, part.bounds)) return true;
  std::vector<Rect> damage;
  damage.swap(part.damage);
  // Many small rectangles cost more in requests than their union in pixels.
  if (damage.size() > 16) damage = {Union(damage)};
  for (Buffer& b : part.buffers) {
    // The other buffers note this change in missed and catch up when they are next drawn into. For
    // example, damage R1 painted into A is added to B.missed, so a later paint into B with damage
    // R2 redraws R1 and R2.
    if (&b != free) b.missed.insert(b.missed.end(), damage.begin(), damage.end());
  }
  std::vector<Rect> draw = free->missed;
  free->missed.clear();
  draw.insert(draw.end(), damage.begin(), damage.end());
  if (draw.size() > 16) draw = {Union(draw)};
  for (const Rect& r : draw) Draw(part, *free, frame, r);
  wl_surface_attach(part.surface, free->buffer, 0, 0);
  // Only the new damage is reported: the compositor already shows the earlier changes, which this
  // buffer now only catches up on.
  for (const Rect& r : damage) {
    // Frame coordinates are moved into the buffer by the part's top left.
    wl_surface_damage_buffer(part.surface, r.left - part.bounds.left, r.top - part.bounds.top, r.width, r.height);
  }
  wl_surface_commit(part.surface);
  free->busy = true;
  return true;
}

void WaylandOverlay::Refuse(ArmingRefusal why) {
  // Once the arming handler has returned, the capture ends as Esc ends it
  // and the user is told why.
  QMetaObject::invokeMethod(&context_, [this, why] { events_.ArmingRefused(why); }, Qt::QueuedConnection);
}

int WaylandOverlay::ShiftState() const {
  // Held mouse buttons are kept in the same mask as the modifier bits.
  TShiftState shift = buttons_;
  if (connection_.ModifierActive(XKB_MOD_NAME_SHIFT)) shift |= ssShift;
  if (connection_.ModifierActive(XKB_MOD_NAME_CTRL)) shift |= ssCtrl;
  if (connection_.ModifierActive(XKB_MOD_NAME_ALT)) shift |= ssAlt;
  return int(shift);
}

bool WaylandOverlay::KeyDown(int virtualKey) {
  // Only these two codes are answered, from the live modifier state; every other code reads as up.
  if (virtualKey == 16) return connection_.ModifierActive(XKB_MOD_NAME_SHIFT);
  if (virtualKey == 17) return connection_.ModifierActive(XKB_MOD_NAME_CTRL);
  return false;
}

void WaylandOverlay::LoadCursor() {
  // Loaded once, so a later scale change keeps the first theme.
  if (cursorSurface_ != nullptr || connection_.Pointer() == nullptr) return;
  scale_ = entered_ != nullptr ? entered_->scale : connection_.OutputScale();
  // The theme size follows the scale, for example 48 at scale 2. Only the first image of the
  // cursor is used.
  cursorTheme_ = wl_cursor_theme_load(nullptr, 24 * scale_, connection_.Shm());
  if (cursorTheme_ == nullptr) return;
  wl_cursor* cursor = wl_cursor_theme_get_cursor(cursorTheme_, "crosshair");
  if (cursor == nullptr) cursor = wl_cursor_theme_get_cursor(cursorTheme_, "cross");
  if (cursor == nullptr || cursor->image_count == 0) return;
  wl_cursor_image* image = cursor->images[0];
  cursorSurface_ = wl_compositor_create_surface(connection_.Compositor());
  wl_surface_set_buffer_scale(cursorSurface_, scale_);
  wl_surface_attach(cursorSurface_, wl_cursor_image_get_buffer(image), 0, 0);
  wl_surface_damage_buffer(cursorSurface_, 0, 0, int(image->width), int(image->height));
  wl_surface_commit(cursorSurface_);
  // The hotspot is in buffer pixels, and set_cursor wants surface coordinates, hence the division
  // by scale.
  cursorHotspot_ = {int(image->hotspot_x) / scale_, int(image->hotspot_y) / scale_};
}

void WaylandOverlay::HidePointer() {
  if (!Shown() || !pointerIn_ || connection_.Pointer() == nullptr) return;
  // A null surface hides the cursor, which needs the serial of the latest enter.
  wl_pointer_set_cursor(connection_.Pointer(), enterSerial_, nullptr, 0, 0);
  connection_.Flush();
}

void WaylandOverlay::PointerEnter(wl_surface* surface, std::uint32_t serial, double x, double y) {
  entered_ = nullptr;
  // Only this overlay's own surfaces count; entering any other surface clears pointerIn_.
  for (std::size_t i = 0; i < parts_ && surface != nullptr; ++i) {
    if (surfaces_[i]->surface == surface) entered_ = surfaces_[i].get();
  }
  pointerIn_ = entered_ != nullptr;
  if (!pointerIn_) return;
  enterSerial_ = serial;
  LoadCursor();
  if (cursorSurface_ != nullptr)
    wl_pointer_set_cursor(connection_.Pointer(), serial, cursorSurface_, cursorHotspot_.x, cursorHotspot_.y);
  // The entry point is handled as a motion, so cursor_ is set at once.
  PointerMotion(x, y);
}

void WaylandOverlay::PointerMotion(double x, double y) {
  // Kept while the surface is only placed too: the form reads it at arming.
  pointer_ = {x, y};
  // In the frame: the part's place and its output's physical pixels.
  const int scale = entered_ != nullptr ? entered_->scale : connection_.OutputScale();
  const Point origin = entered_ != nullptr ? Point{entered_->bounds.left, entered_->bounds.top} : Point{0, 0};
  // For example, a part whose left edge is at 1920, at scale 2, turns x = 10.5 into 1920 + 21 =
  // 1941.
  cursor_ = {origin.x + int(x * scale), origin.y + int(y * scale)};
  if (!Shown()) return;
  events_.MouseMove(cursor_, TShiftState(ShiftState()));
}

void WaylandOverlay::PointerButton(std::uint32_t button, bool pressed) {
  if (!Shown()) return;
  TMouseButton which;
  TShiftState bit;
  // Buttons other than these three are ignored.
  switch (button) {
    case BTN_LEFT: which = TMouseButton::mbLeft; bit = ssLeft; break;
    case BTN_RIGHT: which = TMouseButton::mbRight; bit = ssRight; break;
    case BTN_MIDDLE: which = TMouseButton::mbMiddle; bit = ssMiddle; break;
    default: return;
  }
  // Updated before ShiftState, so a press includes its own button and a release excludes it.
  buttons_ = pressed ? (buttons_ | bit) : (buttons_ & ~bit);
  const TShiftState shift = TShiftState(ShiftState());
  if (pressed)
    events_.MouseDown(cursor_, which, shift);
  else
    events_.MouseUp(cursor_, which, shift);
}

void WaylandOverlay::KeyPressed(std::uint32_t keycode, std::uint32_t keysym) {
  if (!Shown()) return;
  int virtualKey = VirtualKeyOf(keysym);
  // Letters come from the keycode, whatever the active layout, so a hot key like Ctrl+S works on
  // any layout.
  if (virtualKey == 0) virtualKey = connection_.LatinLetter(keycode);
  if (virtualKey == 0) return;
  int modifiers = 0;
  // Alt, Ctrl, Shift and Logo are bits 1, 2, 4 and 8; for example, Ctrl+Shift+S gives modifiers 6
  // with 'S'.
  if (connection_.ModifierActive(XKB_MOD_NAME_ALT)) modifiers |= 1;
  if (connection_.ModifierActive(XKB_MOD_NAME_CTRL)) modifiers |= 2;
  if (connection_.ModifierActive(XKB_MOD_NAME_SHIFT)) modifiers |= 4;
  if (connection_.ModifierActive(XKB_MOD_NAME_LOGO)) modifiers |= 8;
  // A registered hot key takes the key, and the form never sees it.
  if (hotKeys_.Press(modifiers, virtualKey)) return;
  events_.KeyDown(virtualKey);
}

}  // namespace vorneka::linuxshell
