// The command loop of the tests' input helpers (WaylandDevices for sway,
// KwinDevices for KWin): commands, one a line, read from a FIFO while the
// Wayland connection is served, each handed to `run` as its verb and the
// rest of its line.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wayland-client.h>

#include <sstream>
#include <string>

namespace vorneka::e2e {

inline void IgnoreGlobalRemove(void*, wl_registry*, uint32_t) {}

// The FIFO made at path and opened into `commands`, and the compositor's
// connection, its globals handed to Global (with data) before this
// returns; nullptr when any of it cannot be had.
template <void (*Global)(void*, wl_registry*, uint32_t, const char*, uint32_t)>
wl_display* ConnectWithCommandFifo(const char* path, int& commands, void* data) {
  if (mkfifo(path, 0600) != 0) return nullptr;
  // Read and write: the FIFO never reaches its end between writers.
  commands = open(path, O_RDWR | O_CLOEXEC);
  wl_display* display = commands < 0 ? nullptr : wl_display_connect(nullptr);
  if (display == nullptr) return nullptr;
  static constexpr wl_registry_listener listener{Global, IgnoreGlobalRemove};
  wl_registry_add_listener(wl_display_get_registry(display), &listener, data);
  wl_display_roundtrip(display);
  return display;
}

// Runs until the compositor goes.
template <typename Run>
void ServeCommands(wl_display* display, int commands, Run run) {
  std::string pending;
  for (;;) {
    wl_display_flush(display);
    pollfd p[2] = {{wl_display_get_fd(display), POLLIN, 0}, {commands, POLLIN, 0}};
    if (poll(p, 2, -1) < 0) continue;
    if ((p[0].revents & (POLLHUP | POLLERR)) != 0) return;
    if ((p[0].revents & POLLIN) != 0 && wl_display_dispatch(display) < 0) return;
    if ((p[1].revents & POLLIN) == 0) continue;
    char chunk[256];
    const ssize_t n = read(commands, chunk, sizeof chunk);
    if (n <= 0) continue;
    pending.append(chunk, std::size_t(n));
    for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
      std::istringstream line(pending.substr(0, end));
      pending.erase(0, end + 1);
      std::string verb;
      line >> verb;
      run(verb, line);
    }
  }
}

}  // namespace vorneka::e2e
