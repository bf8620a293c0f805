// The hand on a headless KWin: a client of KWin's fake input protocol
// (org_kde_kwin_fake_input, granted to executables a desktop entry names
// with X-KDE-Wayland-Interfaces). It reads commands, one a line, from the
// FIFO named by its first argument:
//   move X Y       the pointer to (X, Y) of the layout, in logical pixels
//   button 1|0     the left button pressed or released
//   key CODE 1|0   an evdev key pressed or released
// and creates the file named by its second argument once it is bound.
#include <wayland-client.h>

#include <cstring>
#include <fstream>
#include <linux/input-event-codes.h>
#include <sstream>
#include <string>

#include "e2e/wayland/DeviceCommands.h"
#include "fake-input-client-protocol.h"

namespace {

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  auto& input = *static_cast<org_kde_kwin_fake_input**>(data);
  if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4) {
    input = static_cast<org_kde_kwin_fake_input*>(wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  int commands = -1;
  org_kde_kwin_fake_input* input = nullptr;
  wl_display* display = vorneka::e2e::ConnectWithCommandFifo<Global>(argv[1], commands, &input);
  if (display == nullptr || input == nullptr) return 1;  // not granted: no desktop entry names this executable
  org_kde_kwin_fake_input_authenticate(input, "vorneka tests", "drives the pointer and keys of a test session");
  wl_display_roundtrip(display);
  std::ofstream(argv[2]) << "ready\n";

  vorneka::e2e::ServeCommands(display, commands, [&](const std::string& verb, std::istringstream& line) {
    if (verb == "move") {
      int x = 0, y = 0;
      line >> x >> y;
      org_kde_kwin_fake_input_pointer_motion_absolute(input, wl_fixed_from_int(x), wl_fixed_from_int(y));
    } else if (verb == "button") {
      int down = 0;
      line >> down;
      org_kde_kwin_fake_input_button(input, BTN_LEFT,
                                     down != 0 ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    } else if (verb == "key") {
      unsigned code = 0;
      int down = 0;
      line >> code >> down;
      org_kde_kwin_fake_input_keyboard_key(input, code,
                                           down != 0 ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    }
  });
  wl_display_disconnect(display);
  return 0;
}
