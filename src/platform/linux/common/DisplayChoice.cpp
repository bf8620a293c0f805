// See DisplayChoice.h.
#include "platform/linux/common/DisplayChoice.h"

#include <X11/Xlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace vorneka::linuxshell {
namespace {

// Unset gives nullopt, while a variable set to an empty string comes back as an empty string, so
// Shown can still tell the two apart.
std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// Builds one part of the "tried" list, for example "DISPLAY=:0", or "DISPLAY (unset)" when the
// variable is unset; an empty value shows as "DISPLAY=".
std::string Shown(const char* name, const std::optional<std::string>& value) {
  return std::string(name) + (value ? "=" + *value : " (unset)");
}

// An empty value counts as unset for every decision below.
bool Set(const std::optional<std::string>& value) { return value && !value->empty(); }

}  // namespace

DisplayChoice ChooseDisplay(const DisplayEnvironment& environment, const DisplayProbes& probes, bool waylandBuilt) {
  const std::string tried =
      Shown("WAYLAND_DISPLAY", environment.waylandDisplay) + ", " + Shown("DISPLAY", environment.display);
  // Every refusal ends with both variables, e.g. "vorneka: no graphical session found (tried
  // WAYLAND_DISPLAY (unset), DISPLAY=:0)".
  const auto none = [&](const std::string& why) {
    return DisplayChoice{DisplayBackend::kNone, "vorneka: " + why + " (tried " + tried + ")"};
  };
  // Short-circuit order: the Wayland probe is called only when the build has Wayland and
  // WAYLAND_DISPLAY is non-empty.
  const bool wayland = waylandBuilt && Set(environment.waylandDisplay) && probes.wayland();
  // An empty VORNEKA_DISPLAY falls through to the automatic choice below.
  if (environment.forced && !environment.forced->empty()) {
    if (*environment.forced == "x11") {
      return probes.x11() ? DisplayChoice{DisplayBackend::kX11, {}}
                          : none("no X display found, and VORNEKA_DISPLAY=x11 asks for one");
    }
    if (*environment.forced == "wayland") {
      if (!waylandBuilt) return none("this build has no Wayland support, and VORNEKA_DISPLAY=wayland asks for it");
      return wayland ? DisplayChoice{DisplayBackend::kWayland, {}}
                     : none("no Wayland compositor found, and VORNEKA_DISPLAY=wayland asks for one");
    }
    // The comparison is exact, so a value such as "X11" or "Wayland" is refused here.
    return none("VORNEKA_DISPLAY must be \"wayland\" or \"x11\", not \"" + *environment.forced + "\"");
  }
  // Without a forced choice Wayland wins, and the X probe runs only when Wayland did not answer.
  if (wayland) return {DisplayBackend::kWayland, {}};
  if (probes.x11()) return {DisplayBackend::kX11, {}};
  return none("no graphical session found");
}

DisplayEnvironment ReadDisplayEnvironment() {
  return {Variable("WAYLAND_DISPLAY"), Variable("DISPLAY"), Variable("VORNEKA_DISPLAY")};
}

bool WaylandSocketAnswers(const DisplayEnvironment& environment, const std::optional<std::string>& runtimeDir) {
  if (!Set(environment.waylandDisplay)) return false;
  std::string path = *environment.waylandDisplay;
  // front() is safe because Set checked the value is non-empty; "wayland-0" with runtimeDir
  // "/run/user/1000" becomes "/run/user/1000/wayland-0".
  if (path.front() != '/') {
    if (!Set(runtimeDir)) return false;
    path = *runtimeDir + "/" + path;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The >= keeps at least one zero byte after the copied path, since the struct was
  // zero-initialised.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // A successful connect means something listens at the path; the socket is closed at once either
  // way.
  const bool answers = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return answers;
}

bool XDisplayAnswers() {
  // A null name makes Xlib use $DISPLAY.
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XCloseDisplay(display);
  return true;
}

}  // namespace vorneka::linuxshell
