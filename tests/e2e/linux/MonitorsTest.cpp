// Two RandR monitors side by side on one X screen, the left one primary,
// each showing a pattern of its own: the real program driven by XTest.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "e2e/linux/CaptureChecks.h"
#include "e2e/linux/CaptureScene.h"
#include "e2e/linux/OverlayLooks.h"
#include "e2e/linux/Wait.h"

namespace vorneka::e2e {
namespace {

const std::vector<Desktop::Monitor> kSideBySide{{{0, 0, 1920, 1080}, true}, {{1920, 0, 1920, 1080}, false}};

struct CompositingCase {
  const char* name;
  bool compositor;
};

void PrintTo(const CompositingCase& c, std::ostream* out) { *out << c.name; }

class TwoMonitors : public ::testing::TestWithParam<CompositingCase> {};

// A press on the monitor the overlay leaves alone, dragged onto the overlay
// and released there, is not a selection: the guide lines go on following
// the cursor, Enter saves nothing, and a drag on the overlay still captures
// what it frames. The press before, now cancelled, left its anchor behind.
TEST_P(TwoMonitors, APressOnTheOtherMonitorReleasedOverTheOverlayStartsNothing) {
  CaptureScene scene(GetParam().compositor, {}, 24, kSideBySide);
  Desktop& screen = scene.Screen();
  std::filesystem::path file;
  ASSERT_NO_THROW({
    scene.Start();
    scene.Arm();
    ASSERT_TRUE(Clear(screen.PixelAt(2500, 500), 2500, 500)) << "only the primary monitor is dimmed";
    scene.Drag({100, 100}, {300, 200});
    screen.Tap({XK_Escape});
    scene.WaitFor({1500, 900}, [](Pixel p) { return Clear(p, 1500, 900); }, "Esc closes the overlay");

    scene.Arm();
    screen.MoveTo(2500, 500);
    screen.Button(1, true);
    screen.MoveTo(1000, 600);
    scene.WaitFor({1000, 1000}, Whitish, "the vertical guide line follows the cursor onto the overlay");
    screen.Button(1, false);
    screen.MoveTo(1200, 700);
    scene.WaitFor({1200, 1000}, Whitish, "after the release the guide lines still follow the cursor");
    ASSERT_TRUE(Dimmed(screen.PixelAt(500, 400), 500, 400)) << "no selection was fixed";
    screen.Tap({XK_Return});

    scene.Drag({100, 100}, {300, 200});
    scene.Draw({300, 200}, kStrokePoints);
    file = scene.Confirm();
  });
  ExpectCaptureFile(file, true);
}

INSTANTIATE_TEST_SUITE_P(Compositing, TwoMonitors,
                         ::testing::Values(CompositingCase{"WithoutCompositor", false},
                                           CompositingCase{"WithXcompmgr", true}),
                         [](const ::testing::TestParamInfo<CompositingCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vorneka::e2e
