// See WaylandConnection.h.
#include "platform/linux/wayland/WaylandConnection.h"

#include "platform/linux/wayland/OutputLayout.h"

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>
#include <algorithm>
#include <cstring>

#include "platform/linux/wayland/LayerShellProtocol.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace vorneka::linuxshell {

// Static C callbacks that libwayland calls with a data pointer. For the registry, seat, pointer,
// keyboard and wm base that pointer is the WaylandConnection; for the wl_output and xdg-output
// listeners it is the OutputState of that one output. As a friend, it writes the connection's
// private fields directly.
struct ConnectionListeners {
  static WaylandConnection* Of(void* data) { return static_cast<WaylandConnection*>(data); }

  // Every ping is answered at once with its own serial, so the compositor keeps seeing the client
  // as responsive while it blocks nowhere.
  static void Ping(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
  static constexpr xdg_wm_base_listener wmBase{Ping};

  // Registry events go to the connection's private statics; the constructor passes `this` as their
  // data.
  static constexpr wl_registry_listener registry{&WaylandConnection::Global, &WaylandConnection::GlobalRemove};

  static void OutputGeometry(void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char*,
                             const char*, int32_t) {
    auto& o = *static_cast<WaylandConnection::OutputState*>(data);
    // Once an xdg_output is attached, its logical position owns x and y, and a later geometry
    // event must not overwrite it.
    if (o.place != nullptr) return;  // xdg-output tells
    o.x = x;
    o.y = y;
  }
  static void OutputMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    // Only the mode flagged current is recorded; the other modes an output lists are skipped.
    // Width and height stay in physical pixels.
    if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
    static_cast<WaylandConnection::OutputState*>(data)->width = width;
    static_cast<WaylandConnection::OutputState*>(data)->height = height;
  }
  // The place in the layout from xdg-output, where offered (wl_output's
  // own is 0, 0 on wlroots); its size is the mode's over the scale.
  static void PlacePosition(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
    // Written unconditionally: xdg-output's position wins over whatever geometry left in x and y.
    static_cast<WaylandConnection::OutputState*>(data)->x = x;
    static_cast<WaylandConnection::OutputState*>(data)->y = y;
  }
  // Logical size, done, name and description are ignored; the logical size is derived instead as
  // mode over scale in OutputLogical.
  static void PlaceSize(void*, zxdg_output_v1*, int32_t, int32_t) {}
  static void PlaceDone(void*, zxdg_output_v1*) {}
  static void PlaceText(void*, zxdg_output_v1*, const char*) {}
  // The fields run in order: logical position, logical size, done, name and description, so
  // PlaceText fills both text slots.
  static constexpr zxdg_output_v1_listener place{PlacePosition, PlaceSize, PlaceDone, PlaceText, PlaceText};

  // Reports a change only when the snapshot differs from the one taken at the last done, and
  // always on the first done. For example, a scale going from 1 to 2 calls outputsChanged_ once; a
  // repeated done with the same values calls nothing.
  static void OutputDone(void* data, wl_output*) {
    auto& o = *static_cast<WaylandConnection::OutputState*>(data);
    const OutputPlace now{o.x, o.y, o.width, o.height, o.scale};
    const bool changed = !o.done || now.x != o.told.x || now.y != o.told.y || now.width != o.told.width ||
                         now.height != o.told.height || now.scale != o.told.scale;
    o.told = now;
    o.done = true;
    // owner is set in Global before the listener is added, so it is never null here.
    if (changed && o.owner->outputsChanged_) o.owner->outputsChanged_();
  }
  static void OutputScale(void* data, wl_output*, int32_t factor) {
    // Clamped to at least 1, so the divisions by scale in OutputLogical never divide by zero: a
    // factor of 0 is kept as 1.
    static_cast<WaylandConnection::OutputState*>(data)->scale = std::max(1, factor);
  }
  static void OutputText(void*, wl_output*, const char*) {}
  // The wl_output table also fills the name and description slots, which a version 2 binding never
  // receives.
  static constexpr wl_output_listener output{OutputGeometry, OutputMode, OutputDone, OutputScale, OutputText, OutputText};

  static void SeatCapabilities(void* data, wl_seat*, uint32_t capabilities) {
    // Forwarded to a member because it creates the pointer and keyboard objects on the connection.
    Of(data)->SeatCapabilities(capabilities);
  }
  static void SeatName(void*, wl_seat*, const char*) {}
  static constexpr wl_seat_listener seat{SeatCapabilities, SeatName};

  static void PointerEnter(void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
    // With no sink set, pointer events are dropped. The enter serial goes along so the sink can
    // set its cursor.
    if (auto* sink = Of(data)->sink_) sink->PointerEnter(surface, serial, wl_fixed_to_double(x), wl_fixed_to_double(y));
  }
  static void PointerLeave(void*, wl_pointer*, uint32_t, wl_surface*) {}
  static void PointerMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
    if (auto* sink = Of(data)->sink_) sink->PointerMotion(wl_fixed_to_double(x), wl_fixed_to_double(y));
  }
  static void PointerButton(void* data, wl_pointer*, uint32_t serial, uint32_t, uint32_t button, uint32_t state) {
    // The button serial is kept for LastInputSerial even when no sink is set.
    Of(data)->lastSerial_ = serial;
    if (auto* sink = Of(data)->sink_) sink->PointerButton(button, state == WL_POINTER_BUTTON_STATE_PRESSED);
  }
  // Axis and frame events are unused; the stubs only fill every slot of the listener table.
  static void PointerAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
  static void PointerFrame(void*, wl_pointer*) {}
  static void PointerAxisSource(void*, wl_pointer*, uint32_t) {}
  static void PointerAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
  static void PointerAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
  static void PointerAxisValue120(void*, wl_pointer*, uint32_t, int32_t) {}
  static constexpr wl_pointer_listener pointer{PointerEnter, PointerLeave,      PointerMotion,   PointerButton,
                                               PointerAxis,  PointerFrame,      PointerAxisSource, PointerAxisStop,
                                               PointerAxisDiscrete, PointerAxisValue120};

  // The fd is closed on every path, whatever the format and whether mapping or compiling fails.
  // strnlen stops at a terminating NUL inside the mapping, so the compiler gets the text without
  // it. A failed compile keeps the previous keymap and state.
  static void KeyboardKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
    WaylandConnection& c = *Of(data);
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
      void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
      if (text != MAP_FAILED) {
        xkb_keymap* keymap = xkb_keymap_new_from_buffer(c.xkb_, static_cast<const char*>(text),
                                                        strnlen(static_cast<const char*>(text), size),
                                                        XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
        // The mapped text is only read while compiling, so it is unmapped before the result is
        // checked.
        munmap(text, size);
        if (keymap != nullptr) {
          // The old state and keymap are released before the new state is built from the new
          // keymap, so the two always match.
          xkb_state_unref(c.keyState_);
          xkb_keymap_unref(c.keymap_);
          c.keymap_ = keymap;
          c.keyState_ = xkb_state_new(keymap);
        }
      }
    }
    close(fd);
  }
  static void KeyboardEnter(void* data, wl_keyboard*, uint32_t serial, wl_surface*, wl_array*) {
    // A keyboard enter serial also counts as the latest input serial for the clipboard.
    Of(data)->lastSerial_ = serial;
  }
  static void KeyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
  static void KeyboardKey(void* data, wl_keyboard*, uint32_t serial, uint32_t, uint32_t key, uint32_t state) {
    WaylandConnection& c = *Of(data);
    c.lastSerial_ = serial;
    // Only presses reach the sink; releases and keys that arrive before any keymap still update
    // the serial.
    if (state != WL_KEYBOARD_KEY_STATE_PRESSED || c.keyState_ == nullptr || c.sink_ == nullptr) return;
    // evdev codes sit 8 below xkb keycodes: evdev 30 becomes xkb 38.
    const std::uint32_t code = key + 8;  // evdev to xkb codes
    // The keysym reflects the modifiers that KeyboardModifiers last fed into keyState_.
    c.sink_->KeyPressed(code, xkb_state_key_get_one_sym(c.keyState_, code));
  }
  static void KeyboardModifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
                                uint32_t locked, uint32_t group) {
    WaylandConnection& c = *Of(data);
    // The group is given as the locked layout, with no depressed or latched layout. Until a keymap
    // exists the update is dropped.
    if (c.keyState_ != nullptr) xkb_state_update_mask(c.keyState_, depressed, latched, locked, 0, 0, group);
  }
  static void KeyboardRepeat(void*, wl_keyboard*, int32_t, int32_t) {}
  static constexpr wl_keyboard_listener keyboard{KeyboardKeymap, KeyboardEnter,     KeyboardLeave,
                                                 KeyboardKey,    KeyboardModifiers, KeyboardRepeat};
};

std::unique_ptr<WaylandConnection> WaylandConnection::Open() {
  // A null name makes libwayland take the display from the environment.
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return nullptr;
  std::unique_ptr<WaylandConnection> connection(new WaylandConnection(display));
  // Two round trips: the globals, then the first events of the bound ones
  // (the output's mode and scale, the seat's devices and keymap).
  wl_display_roundtrip(display);
  // The second round trip runs the seat's capabilities and the outputs' geometry, mode, scale,
  // done and xdg-output position.
  wl_display_roundtrip(display);
  if (connection->compositor_ == nullptr || connection->shm_ == nullptr || connection->seat_ == nullptr ||
      connection->outputs_.empty() || connection->outputs_.front()->width <= 0) {
    // Returning drops the unique_ptr, whose destructor disconnects. A first output with no current
    // mode yet also counts as failure.
    return nullptr;
  }
  // A third round trip delivers the first events of objects the second one created, such as the
  // pointer and keyboard that SeatCapabilities just made and the keyboard's keymap.
  wl_display_roundtrip(display);
  return connection;
}

WaylandConnection::WaylandConnection(wl_display* display) : display_(display) {
  // The xkb context must exist before any keymap event, since KeyboardKeymap compiles with it.
  xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &ConnectionListeners::registry, this);
  // The notifier fires when the Wayland socket has bytes to read, and ReadAndDispatch takes them
  // in.
  notifier_ = std::make_unique<QSocketNotifier>(wl_display_get_fd(display_), QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { ReadAndDispatch(); });
  // Requests made by a handler go out, and events read by a round trip are
  // handled, before the loop waits again.
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                   notifier_.get(), [this] {
                     // Giving notifier_ as the connection's context object ties this hook to the
                     // notifier's lifetime, so resetting it in the destructor also removes the
                     // hook.
                     if (broken_) return;
                     wl_display_dispatch_pending(display_);
                     wl_display_flush(display_);
                   });
}

WaylandConnection::~WaylandConnection() {
  // The socket watch and the aboutToBlock hook go first, so neither can touch the display after it
  // is disconnected.
  notifier_.reset();
  xkb_state_unref(keyState_);
  xkb_keymap_unref(keymap_);
  xkb_context_unref(xkb_);
  wl_display_disconnect(display_);  // the compositor frees every object of the connection
}

void WaylandConnection::Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                               std::uint32_t version) {
  WaylandConnection& c = *static_cast<WaylandConnection*>(data);
  // The version asked is the lower of the compositor's and the highest these listeners are written
  // for. For example, a seat advertised at 9 is bound at 5.
  const auto bind = [&](const wl_interface* type, std::uint32_t highest) {
    return wl_registry_bind(registry, name, type, std::min(version, highest));
  };
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    c.compositor_ = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    c.shm_ = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && c.seat_ == nullptr) {
    c.seat_ = static_cast<wl_seat*>(bind(&wl_seat_interface, 5));
    wl_seat_add_listener(c.seat_, &ConnectionListeners::seat, &c);
  } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
    // Every output: the overlay learns which one it landed on.
    auto state = std::make_unique<OutputState>();
    state->name = name;
    state->owner = &c;
    state->output = static_cast<wl_output*>(bind(&wl_output_interface, 2));
    wl_output_add_listener(state->output, &ConnectionListeners::output, state.get());
    // This does nothing until the xdg-output manager is bound; outputs announced before it are
    // caught when it arrives.
    c.WatchPlace(*state);
    c.outputs_.push_back(std::move(state));
  } else if (std::strcmp(interface, wl_data_device_manager_interface.name) == 0) {
    c.dataDevices_ = static_cast<wl_data_device_manager*>(bind(&wl_data_device_manager_interface, 3));
  } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0) {
    c.layerShell_ = static_cast<zwlr_layer_shell_v1*>(bind(&zwlr_layer_shell_v1_interface, 3));
  } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
    c.wmBase_ = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 2));
    xdg_wm_base_add_listener(c.wmBase_, &ConnectionListeners::wmBase, &c);
  } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0) {
    c.outputPlaces_ = static_cast<zxdg_output_manager_v1*>(bind(&zxdg_output_manager_v1_interface, 3));
    // Outputs announced before the manager get their xdg_output now; WatchPlace skips any that
    // already have one.
    for (const std::unique_ptr<OutputState>& o : c.outputs_) c.WatchPlace(*o);
  } else if (std::strcmp(interface, zwlr_screencopy_manager_v1_interface.name) == 0) {
    // Stored with the same cap as the bind below, so it is the version actually bound.
    c.screencopyVersion_ = std::min(version, 3u);
    c.screencopy_ = static_cast<zwlr_screencopy_manager_v1*>(bind(&zwlr_screencopy_manager_v1_interface, 3));
  }
}

void WaylandConnection::WatchPlace(OutputState& output) {
  // Safe to call twice: an output already watched, or any output with no manager yet, is left
  // alone.
  if (outputPlaces_ == nullptr || output.place != nullptr) return;
  output.place = zxdg_output_manager_v1_get_xdg_output(outputPlaces_, output.output);
  zxdg_output_v1_add_listener(output.place, &ConnectionListeners::place, &output);
}

void WaylandConnection::SeatCapabilities(std::uint32_t capabilities) {
  // Each device is created at most once. A capability lost later leaves the existing object as it
  // is.
  if ((capabilities & WL_SEAT_CAPABILITY_POINTER) != 0 && pointer_ == nullptr) {
    pointer_ = wl_seat_get_pointer(seat_);
    wl_pointer_add_listener(pointer_, &ConnectionListeners::pointer, this);
  }
  if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0 && keyboard_ == nullptr) {
    keyboard_ = wl_seat_get_keyboard(seat_);
    wl_keyboard_add_listener(keyboard_, &ConnectionListeners::keyboard, this);
  }
}

bool WaylandConnection::ModifierActive(const char* name) const {
  // The effective modifiers combine depressed, latched and locked ones. The test is `> 0` because
  // xkbcommon returns -1 for an unknown name.
  return keyState_ != nullptr && xkb_state_mod_name_is_active(keyState_, name, XKB_STATE_MODS_EFFECTIVE) > 0;
}

int WaylandConnection::LatinLetter(std::uint32_t keycode) const {
  if (keymap_ == nullptr) return 0;
  // Looks only at shift level 0 of a layout, and takes lower and upper case alike.
  const auto letterIn = [&](xkb_layout_index_t layout) {
    const xkb_keysym_t* syms = nullptr;
    const int count = xkb_keymap_key_get_syms_by_level(keymap_, keycode, layout, 0, &syms);
    for (int i = 0; i < count; ++i) {
      // For example, XKB_KEY_c gives 'A' + 2 = 'C'.
      if (syms[i] >= XKB_KEY_a && syms[i] <= XKB_KEY_z) return int('A' + (syms[i] - XKB_KEY_a));
      if (syms[i] >= XKB_KEY_A && syms[i] <= XKB_KEY_Z) return int('A' + (syms[i] - XKB_KEY_A));
    }
    return 0;
  };
  const xkb_layout_index_t active =
      keyState_ != nullptr ? xkb_state_key_get_layout(keyState_, keycode) : xkb_layout_index_t(0);
  if (active != XKB_LAYOUT_INVALID) {
    if (const int letter = letterIn(active)) return letter;
  }
  // When the active layout has no Latin letter on this key, the first layout that has one decides.
  // This lets a key answer the same letter whatever layout is active.
  for (xkb_layout_index_t layout = 0; layout < xkb_keymap_num_layouts_for_key(keymap_, keycode); ++layout) {
    if (const int letter = letterIn(layout)) return letter;
  }
  return 0;
}

void WaylandConnection::Flush() {
  // After a read failure nothing more is written to the socket.
  if (!broken_) wl_display_flush(display_);
}

void WaylandConnection::ReadAndDispatch() {
  if (broken_) return;
  while (wl_display_prepare_read(display_) != 0) wl_display_dispatch_pending(display_);
  wl_display_flush(display_);
  // A round trip since the notice may have read the data already.
  pollfd p{wl_display_get_fd(display_), POLLIN, 0};
  // A zero timeout means poll never waits. With nothing readable, the read intent is cancelled so
  // other readers are not held up.
  if (poll(&p, 1, 0) <= 0) {
    wl_display_cancel_read(display_);
  } else if (wl_display_read_events(display_) < 0) {
    // A failed read leaves the connection unusable. The notifier is switched off so a socket that
    // stays readable stops firing, and every later call checks broken_.
    broken_ = true;
    notifier_->setEnabled(false);
    return;
  }
  // Whatever the read brought in, or the loop above left, is handled before returning to the event
  // loop.
  wl_display_dispatch_pending(display_);
}

void WaylandConnection::GlobalRemove(void* data, wl_registry*, std::uint32_t name) {
  WaylandConnection& c = *static_cast<WaylandConnection*>(data);
  const auto gone = std::find_if(c.outputs_.begin(), c.outputs_.end(),
                                 [name](const std::unique_ptr<OutputState>& o) { return o->name == name; });
  // Only outputs are tracked; the removal of any other global is ignored. Keeping the last output
  // means Active always has an entry.
  if (gone == c.outputs_.end() || c.outputs_.size() == 1) return;  // the last one stays: its size is still asked
  // Clearing the active choice makes Active fall back to the first output, so it never points at
  // freed state.
  if (c.active_ == gone->get()) c.active_ = nullptr;
  // The xdg_output is destroyed before the wl_output it was made from.
  if ((*gone)->place != nullptr) zxdg_output_v1_destroy((*gone)->place);
  wl_output_destroy((*gone)->output);
  c.outputs_.erase(gone);
  if (c.outputsChanged_) c.outputsChanged_();
}

const WaylandConnection::OutputState& WaylandConnection::Active() const {
  // Relies on outputs_ holding at least one entry, which Open checks and GlobalRemove keeps.
  return active_ != nullptr ? *active_ : *outputs_.front();
}

bool WaylandConnection::UseOutput(wl_output* output) {
  // Outputs are matched by proxy pointer. An unknown or null output returns false and leaves the
  // choice as it was.
  for (const std::unique_ptr<OutputState>& o : outputs_) {
    if (o->output == output) {
      active_ = o.get();
      return true;
    }
  }
  return false;
}

const WaylandConnection::OutputState* WaylandConnection::Find(wl_output* output) const {
  // A null output and an unknown one both fall back to the active output, so callers always get a
  // valid state.
  if (output == nullptr) return &Active();
  for (const std::unique_ptr<OutputState>& o : outputs_) {
    if (o->output == output) return o.get();
  }
  return &Active();
}

Rect WaylandConnection::OutputLogical(wl_output* output) const {
  const OutputState& o = *Find(output);
  // Position is already logical, while the size is the physical mode divided by scale with
  // truncation. For example, 3840x2160 at scale 2 gives 1920x1080, and a width of 2560 at scale 3
  // gives 853.
  return {o.x, o.y, o.width / o.scale, o.height / o.scale};
}

std::vector<WaylandConnection::OutputView> WaylandConnection::Outputs() const {
  std::vector<OutputView> all;
  for (const std::unique_ptr<OutputState>& o : outputs_) {
    // Outputs with no current mode yet are left out, so positions in the result can differ from
    // those in outputs_.
    if (o->width > 0 && o->height > 0) all.push_back({o->output, {o->x, o->y, o->width, o->height, o->scale}});
  }
  return all;
}

PictureCut WaylandConnection::CutInDesktopPicture(int pictureWidth, int pictureHeight, wl_output* output) const {
  const OutputState* chosen = Find(output);
  std::vector<OutputPlace> places;
  std::size_t active = 0;
  for (const std::unique_ptr<OutputState>& o : outputs_) {
    // Every output is listed here, with or without a mode. Find returns an entry of outputs_, so
    // active always ends up set to the chosen output's index.
    if (o.get() == chosen) active = places.size();
    places.push_back({o->x, o->y, o->width, o->height, o->scale});
  }
  return linuxshell::CutInDesktopPicture(places, active, pictureWidth, pictureHeight);
}

bool WaylandConnection::DispatchUntil(const std::function<bool()>& done) {
  // done is checked before each dispatch, so a condition already true returns at once without
  // reading. wl_display_dispatch blocks until events arrive, and once broken_ is set every call
  // fails at once.
  while (!done()) {
    if (broken_ || wl_display_dispatch(display_) < 0) {
      broken_ = true;
      return false;
    }
  }
  return true;
}

}  // namespace vorneka::linuxshell
