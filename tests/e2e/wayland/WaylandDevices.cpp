// The input devices a headless compositor lacks: a virtual pointer and a
// virtual keyboard that stay for the test's whole session, so the seat
// offers a pointer and a keyboard to every client from the start (wtype's
// keyboard comes and goes with each run). It reads commands, one a line,
// from the FIFO named by its first argument:
//   move X Y W H   the pointer to (X, Y) of a W x H layout (sway 1.7 sends
//                  no motion for `swaymsg seat - cursor set` while a button
//                  is held, so a drag's moves come from this device)
//   shift 1|0      Shift held down or let go
// and creates the file named by its second argument once both devices
// exist.
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <linux/input-event-codes.h>
#include <sstream>
#include <string>

#include "e2e/wayland/DeviceCommands.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

struct Globals {
  wl_seat* seat = nullptr;
  zwlr_virtual_pointer_manager_v1* pointers = nullptr;
  zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
};

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto& g = *static_cast<Globals*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && g.seat == nullptr) {
    g.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
    g.pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
    g.keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
        wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  int commands = -1;
  Globals g;
  wl_display* display = vorneka::e2e::ConnectWithCommandFifo<Global>(argv[1], commands, &g);
  if (display == nullptr) return 1;
  if (g.seat == nullptr || g.pointers == nullptr || g.keyboards == nullptr) return 1;

  zwlr_virtual_pointer_v1* pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(g.pointers, g.seat);
  zwp_virtual_keyboard_v1* keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(g.keyboards, g.seat);
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
  xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (keymap == nullptr) return 1;
  char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
  const std::size_t size = std::strlen(text) + 1;
  const int fd = memfd_create("keymap", MFD_CLOEXEC);
  if (fd < 0 || write(fd, text, size) != static_cast<ssize_t>(size)) return 1;
  zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, uint32_t(size));
  const uint32_t shiftMask = 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);
  wl_display_roundtrip(display);
  std::ofstream(argv[2]) << "ready\n";

  uint32_t time = 0;
  vorneka::e2e::ServeCommands(display, commands, [&](const std::string& verb, std::istringstream& line) {
    if (verb == "move") {
      uint32_t x = 0, y = 0, w = 1, h = 1;
      line >> x >> y >> w >> h;
      zwlr_virtual_pointer_v1_motion_absolute(pointer, time += 10, x, y, w, h);
      zwlr_virtual_pointer_v1_frame(pointer);
    } else if (verb == "shift") {
      int down = 0;
      line >> down;
      zwp_virtual_keyboard_v1_key(keyboard, time += 10, KEY_LEFTSHIFT,
                                  down != 0 ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
      zwp_virtual_keyboard_v1_modifiers(keyboard, down != 0 ? shiftMask : 0, 0, 0, 0);
    }
  });
  zwlr_virtual_pointer_v1_destroy(pointer);
  zwp_virtual_keyboard_v1_destroy(keyboard);
  wl_display_disconnect(display);
  return 0;
}
