// The display chosen at start from the variables and what answers.
#include "platform/linux/common/DisplayChoice.h"

#include <gtest/gtest.h>

namespace vorneka::linuxshell {
namespace {

// One row of the table: the environment handed to ChooseDisplay, what the Wayland and X probes
// answer, whether Wayland support is built in, and the backend and message expected back.
struct ChoiceCase {
  const char* name;
  DisplayEnvironment environment;
  bool waylandAnswers;
  bool xAnswers;
  bool waylandBuilt;
  DisplayBackend expected;
  // Empty in every case whose expected backend is not kNone.
  const char* message;  // for kNone
};

// gtest calls this to print a failing parameter, so a failure shows the case's name.
void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.name; }

class Choice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(Choice, FollowsTheSessionAndTheSwitch) {
  const ChoiceCase& c = GetParam();
  // The probes are lambdas over c, Wayland first and X second; "CompositorGoneXStill" shows their
  // use: WAYLAND_DISPLAY is set but the Wayland probe answers false, so X11 is chosen.
  const DisplayChoice choice =
      ChooseDisplay(c.environment, {[&] { return c.waylandAnswers; }, [&] { return c.xAnswers; }}, c.waylandBuilt);
  EXPECT_EQ(choice.backend, c.expected);
  EXPECT_EQ(choice.message, c.message);
}


// The last argument names each instance after its name field, so those names must be unique and
// usable as test names. "ForcedWaylandWithoutCompositor" shows that a switch set to wayland gives
// kNone rather than falling back to a working X, and the message lists what was tried.
INSTANTIATE_TEST_SUITE_P(
    Cases, Choice,
    ::testing::Values(
        ChoiceCase{"WaylandSession", {"wayland-1", ":0", {}}, true, true, true, DisplayBackend::kWayland, ""},
        ChoiceCase{"WaylandSessionWithoutWaylandSupport", {"wayland-1", ":0", {}}, true, true, false,
                   DisplayBackend::kX11, ""},
        ChoiceCase{"CompositorGoneXStill", {"wayland-1", ":0", {}}, false, true, true, DisplayBackend::kX11, ""},
        ChoiceCase{"X11Session", {{}, ":0", {}}, true, true, true, DisplayBackend::kX11, ""},
        ChoiceCase{"ForcedX11", {"wayland-1", ":0", "x11"}, true, true, true, DisplayBackend::kX11, ""},
        ChoiceCase{"ForcedWaylandWithoutCompositor", {"wayland-1", ":0", "wayland"}, false, true, true,
                   DisplayBackend::kNone,
                   "vorneka: no Wayland compositor found, and VORNEKA_DISPLAY=wayland asks for one (tried "
                   "WAYLAND_DISPLAY=wayland-1, DISPLAY=:0)"},
        ChoiceCase{"UnknownSwitch", {"wayland-1", ":0", "mir"}, true, true, true, DisplayBackend::kNone,
                   "vorneka: VORNEKA_DISPLAY must be \"wayland\" or \"x11\", not \"mir\" (tried "
                   "WAYLAND_DISPLAY=wayland-1, DISPLAY=:0)"},
        ChoiceCase{"Console", {{}, {}, {}}, false, false, true, DisplayBackend::kNone,
                   "vorneka: no graphical session found (tried WAYLAND_DISPLAY (unset), DISPLAY (unset))"}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorneka::linuxshell
