// `vorneka --capture` and a start without any display, end to end on a
// virtual display: the command arms the running copy's overlay (or starts a
// copy that arms at once), and a program with no display to reach says so
// in one line and ends with a non-zero status instead of aborting.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "e2e/linux/ChildProcess.h"
#include "e2e/linux/Desktop.h"
#include "e2e/linux/ProgramUnderTest.h"
#include "e2e/linux/Wait.h"

namespace vorneka::e2e {
namespace {

bool OverlayShown(Desktop& desktop) {
  return desktop.FindWindow([&](Window w) { return desktop.ClassName(w) == "Vorneka"; }).has_value();
}

// The running copy arms, the command ends with 0 and starts nothing else;
// Esc closes the overlay as after the hot key, and the command arms again.
TEST(CaptureCommand, ArmsTheRunningCopyAndEndsWithZero) {
  VirtualDisplay display;
  Desktop desktop(display);
  ProgramUnderTest program(display);
  const auto vorneka = program.StartAndWaitReady(desktop);
  ASSERT_TRUE(vorneka->Running()) << program.Log();

  for (int round = 0; round < 2; ++round) {
    const auto command = program.Start({"--capture"});
    EXPECT_EQ(command->WaitForExit(kTimeout), 0) << program.Log();
    ASSERT_TRUE(WaitUntil([&] { return OverlayShown(desktop); })) << program.Log();
    desktop.Tap({XK_Escape});
    ASSERT_TRUE(WaitUntil([&] { return !OverlayShown(desktop); })) << program.Log();
  }
  EXPECT_TRUE(vorneka->Running());
  EXPECT_EQ(program.Log().find("Ворнека"), std::string::npos) << "no second-copy warning";
}

// With no copy running the command becomes the program, with its overlay
// armed at once; it then holds the channel, so the next command arms it.
TEST(CaptureCommand, StartsACopyThatArmsAtOnce) {
  VirtualDisplay display;
  Desktop desktop(display);
  ProgramUnderTest program(display);
  const auto vorneka = program.Start({"--capture"});
  ASSERT_TRUE(WaitUntil([&] { return OverlayShown(desktop); })) << program.Log();
  desktop.Tap({XK_Escape});
  ASSERT_TRUE(WaitUntil([&] { return !OverlayShown(desktop); })) << program.Log();
  EXPECT_TRUE(vorneka->Running());

  const auto command = program.Start({"--capture"});
  EXPECT_EQ(command->WaitForExit(kTimeout), 0) << program.Log();
  EXPECT_TRUE(WaitUntil([&] { return OverlayShown(desktop); })) << program.Log();
}

struct NoDisplayCase {
  const char* name;
  std::vector<std::string> environment;
  const char* tried;  // how the line names the variables
};

void PrintTo(const NoDisplayCase& c, std::ostream* out) { *out << c.name; }

class NoDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

// One line naming what was tried, status 1, no signal (so no core file).
TEST_P(NoDisplay, OneLineAndStatusOne) {
  const NoDisplayCase& c = GetParam();
  VirtualDisplay unused;  // ProgramUnderTest wants one; its name is taken away below
  ProgramUnderTest program(unused);
  for (const auto& entry : c.environment) program.AddEnvironment(entry);
  const auto vorneka = program.Start();
  EXPECT_EQ(vorneka->WaitForExit(kTimeout), 1) << program.Log();
  EXPECT_EQ(program.Log(), std::string("vorneka: no graphical session found (tried ") + c.tried + ")\n");
}

INSTANTIATE_TEST_SUITE_P(
    Environments, NoDisplay,
    ::testing::Values(NoDisplayCase{"NothingSet", {"DISPLAY", "WAYLAND_DISPLAY"},
                                    "WAYLAND_DISPLAY (unset), DISPLAY (unset)"},
                      NoDisplayCase{"NothingAnswers", {"DISPLAY=:987", "WAYLAND_DISPLAY=wayland-987"},
                                    "WAYLAND_DISPLAY=wayland-987, DISPLAY=:987"}),
    [](const ::testing::TestParamInfo<NoDisplayCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorneka::e2e
