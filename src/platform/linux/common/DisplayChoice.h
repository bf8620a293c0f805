// Which display the program talks to, chosen once at start: the Wayland
// compositor in a Wayland session, the X server otherwise, either one when
// VORNEKA_DISPLAY says so ("wayland" or "x11"). With neither reachable the
// program must not start Qt (which aborts with a core dump): it prints one
// line naming the variables it tried and ends with a non-zero status.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vorneka::linuxshell {

enum class DisplayBackend { kWayland, kX11, kNone };

// The variables as the program found them (nullopt: unset).
struct DisplayEnvironment {
  std::optional<std::string> waylandDisplay;  // WAYLAND_DISPLAY
  std::optional<std::string> display;         // DISPLAY
  std::optional<std::string> forced;          // VORNEKA_DISPLAY
};

// Whether a connection can be made now.
struct DisplayProbes {
  std::function<bool()> wayland;
  std::function<bool()> x11;
};

struct DisplayChoice {
  DisplayBackend backend = DisplayBackend::kNone;
  std::string message;  // for kNone: the line to print
};

// waylandBuilt: this build has the Wayland back end.
DisplayChoice ChooseDisplay(const DisplayEnvironment& environment, const DisplayProbes& probes, bool waylandBuilt);

DisplayEnvironment ReadDisplayEnvironment();

// A connection to the compositor's socket ($WAYLAND_DISPLAY, relative to
// $XDG_RUNTIME_DIR unless absolute) succeeds.
bool WaylandSocketAnswers(const DisplayEnvironment& environment, const std::optional<std::string>& runtimeDir);

// The X server named by $DISPLAY accepts a connection.
bool XDisplayAnswers();

}  // namespace vorneka::linuxshell
