// Two RandR monitors side by side on one X screen, the left one primary,
// each showing a pattern of its own: the real program driven by XTest.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "e2e/linux/CaptureChecks.h"
#include "e2e/linux/CaptureScene.h"
#include "e2e/linux/OverlayLooks.h"
#include "e2e/linux/Pattern.h"
#include "e2e/linux/PictureFiles.h"
#include "e2e/linux/Wait.h"
#include "fakes/BmpReader.h"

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

// The picture in file is the pattern's area, pixel for pixel.
void ExpectPatternIn(const std::filesystem::path& file, const Rect& area) {
  const auto bmp = ReadBmp(ReadBytes(file));
  ASSERT_TRUE(bmp.has_value());
  ASSERT_EQ(bmp->pixels.Width(), area.width);
  ASSERT_EQ(bmp->pixels.Height(), area.height);
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      ASSERT_EQ(ColourOf(bmp->pixels.At(x, y)), ColourOf(PatternAt(area.left + x, area.top + y)))
          << "at " << x << "," << y;
    }
  }
}

struct AllMonitorsCase {
  const char* name;
  bool compositor;
  Point from, to;
  int monitorLeft;  // of the monitor under `to`
  std::optional<int> frameRight;
  Rect captured;
};

void PrintTo(const AllMonitorsCase& c, std::ostream* out) { *out << c.name; }

class OverEveryMonitor : public ::testing::TestWithParam<AllMonitorsCase> {};

// With "Снимать на всех мониторах" the fade dims both monitors; a drag on
// the second gives its own pixels, and one from the primary onto the
// second stops at the primary's edge.
TEST_P(OverEveryMonitor, ADragGivesThePixelsOfTheMonitorItStartedOn) {
  const AllMonitorsCase& c = GetParam();
  CaptureScene scene(c.compositor, {}, 24, kSideBySide);
  scene.Program().WriteSettings("[Screenshot]\r\nSaveFormat=2\r\nSaveClipboard=0\r\nAllMonitors=1\r\n");
  Desktop& screen = scene.Screen();
  std::filesystem::path file;
  ASSERT_NO_THROW({
    scene.Start();
    screen.MoveTo(960, 540);  // the hint comes on the primary
    scene.Arm();
    scene.WaitFor({2500, 900}, [](Pixel p) { return Dimmed(p, 2500, 900); }, "the second monitor is dimmed too");
    scene.Drag(c.from, c.to, c.monitorLeft, c.frameRight);
    file = scene.Confirm();
  });
  ExpectPatternIn(file, c.captured);
}

INSTANTIATE_TEST_SUITE_P(
    TwoMonitors, OverEveryMonitor,
    ::testing::Values(
        AllMonitorsCase{"OnTheSecondWithoutCompositor", false, {2100, 100}, {2300, 200}, 1920, {}, {2101, 101, 199, 99}},
        AllMonitorsCase{"OnTheSecondWithXcompmgr", true, {2100, 100}, {2300, 200}, 1920, {}, {2101, 101, 199, 99}},
        AllMonitorsCase{"AcrossTheEdgeStopsAtIt", false, {1800, 100}, {2500, 300}, 1920, 1919, {1801, 101, 119, 199}}),
    [](const ::testing::TestParamInfo<AllMonitorsCase>& info) { return std::string(info.param.name); });

// The primary right of or below another monitor, so that the form's
// (0, 0) is not the root's: with the setting off only the primary is dimmed
// and a drag on it gives its own pixels; with it on the other one works as
// a monitor right of the primary does.
const std::vector<Desktop::Monitor> kPrimaryOnTheRight{{{0, 0, 1920, 1080}, false}, {{1920, 0, 1920, 1080}, true}};
const std::vector<Desktop::Monitor> kPrimaryBelow{{{0, 0, 1920, 1080}, false}, {{0, 1080, 1920, 1080}, true}};

struct PrimaryAsideCase {
  const char* name;
  const std::vector<Desktop::Monitor>* layout;
  bool allMonitors;
  Point from, to;
  int monitorLeft;  // of the monitor under `to`
  std::optional<int> frameRight;
  Rect captured;
};

void PrintTo(const PrimaryAsideCase& c, std::ostream* out) { *out << c.name; }

class PrimaryNotAtTheRootsCorner : public ::testing::TestWithParam<PrimaryAsideCase> {};

TEST_P(PrimaryNotAtTheRootsCorner, ADragGivesItsMonitorsPixels) {
  const PrimaryAsideCase& c = GetParam();
  const Rect primary = c.layout->at(1).bounds, other = c.layout->at(0).bounds;
  const Point onOther{other.left + 500, other.top + 900};
  CaptureScene scene(false, {}, 24, *c.layout);
  scene.Program().WriteSettings(std::string("[Screenshot]\r\nSaveFormat=2\r\nSaveClipboard=0\r\nAllMonitors=") +
                                (c.allMonitors ? "1" : "0") + "\r\n");
  Desktop& screen = scene.Screen();
  std::filesystem::path file;
  ASSERT_NO_THROW({
    scene.Start();
    screen.MoveTo(primary.left + 960, primary.top + 540);  // the hint comes on the primary
    scene.Arm();
    if (c.allMonitors)
      scene.WaitFor(onOther, [&](Pixel p) { return Dimmed(p, onOther.x, onOther.y); }, "the other monitor is dimmed too");
    else
      ASSERT_TRUE(Clear(screen.PixelAt(onOther.x, onOther.y), onOther.x, onOther.y)) << "only the primary is dimmed";
    scene.Drag(c.from, c.to, c.monitorLeft, c.frameRight);
    file = scene.Confirm();
  });
  ExpectPatternIn(file, c.captured);
}

INSTANTIATE_TEST_SUITE_P(
    TwoMonitors, PrimaryNotAtTheRootsCorner,
    ::testing::Values(PrimaryAsideCase{"RightSettingOffOnThePrimary", &kPrimaryOnTheRight, false, {2100, 100},
                                       {2300, 200}, 1920, {}, {2101, 101, 199, 99}},
                      PrimaryAsideCase{"RightOnTheLeftOne", &kPrimaryOnTheRight, true, {100, 100}, {300, 200}, 0, {},
                                       {101, 101, 199, 99}},
                      PrimaryAsideCase{"RightLeftOneOntoThePrimaryStopsAtItsEdge", &kPrimaryOnTheRight, true,
                                       {1800, 300}, {2500, 400}, 1920, 1919, {1801, 301, 119, 99}},
                      PrimaryAsideCase{"BelowOnTheUpperOne", &kPrimaryBelow, true, {100, 100}, {300, 200}, 0, {},
                                       {101, 101, 199, 99}}),
    [](const ::testing::TestParamInfo<PrimaryAsideCase>& info) { return std::string(info.param.name); });

// Over every monitor, a monitor that changes or goes while the overlay is
// up closes it, as a change of the screen does; the next arming covers the
// new layout.
struct ChangeCase {
  const char* name;
  std::vector<Desktop::Monitor> after;
  Point dimmedAfter;               // by the next arming
  std::optional<Point> clearAfter;  // left alone by it
};

void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

class OverEveryMonitorChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(OverEveryMonitorChange, ClosesTheOverlayWhileUp) {
  const ChangeCase& c = GetParam();
  CaptureScene scene(false, {}, 24, kSideBySide);
  scene.Program().WriteSettings("[Screenshot]\r\nAllMonitors=1\r\n");
  Desktop& screen = scene.Screen();
  ASSERT_NO_THROW({
    scene.Start();
    scene.Arm();
    scene.WaitFor({2500, 900}, [](Pixel p) { return Dimmed(p, 2500, 900); }, "the second monitor is dimmed");
  });
  ASSERT_TRUE(screen.SetMonitors(c.after));
  ASSERT_NO_THROW({
    scene.WaitFor({1500, 900}, [](Pixel p) { return Clear(p, 1500, 900); }, "the overlay closes");
    scene.WaitFor({2500, 900}, [](Pixel p) { return Clear(p, 2500, 900); }, "the overlay closes on the second");
    scene.Arm();
    const Point d = c.dimmedAfter;
    scene.WaitFor(d, [&](Pixel p) { return Dimmed(p, d.x, d.y); }, "the new layout is dimmed");
  });
  if (c.clearAfter) {
    const Point at = *c.clearAfter;
    EXPECT_TRUE(Clear(screen.PixelAt(at.x, at.y), at.x, at.y)) << "dimmed where no monitor is now";
  }
}

INSTANTIATE_TEST_SUITE_P(
    TwoMonitors, OverEveryMonitorChange,
    ::testing::Values(ChangeCase{"TheSecondNarrower",
                                 {{{0, 0, 1920, 1080}, true}, {{1920, 0, 1000, 1080}, false}},
                                 {2900, 900},
                                 Point{3000, 900}},
                      ChangeCase{"TheSecondRemoved", {{{0, 0, 1920, 1080}, true}}, {1500, 900}, Point{2500, 900}}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorneka::e2e
