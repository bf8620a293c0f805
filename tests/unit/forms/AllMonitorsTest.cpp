// The overlay over every monitor: a 1920 x 1080 primary and a 1280 x 1024
// monitor to its right, as the shell reports them when the settings ask for
// all monitors; with the setting off the same desktop gives today's
// overlay over the primary alone.
#include <gtest/gtest.h>

#include "unit/forms/OverlayHarness.h"

namespace vorneka {
namespace {

const std::vector<Monitor> kTwo{{{0, 0, 1920, 1080}, 100}, {{1920, 0, 1280, 1024}, 100}};

struct Desk : Overlay {
  explicit Desk(bool allMonitors) {
    p.screen.monitors = kTwo;
    settings.AllMonitors = allMonitors;
  }
};

struct DragCase {
  const char* name;
  bool allMonitors;
  Point from, to;
  Rect selection, paintBox;
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class MonitorDrags : public testing::TestWithParam<DragCase> {};

TEST_P(MonitorDrags, KeepTheSelectionOnTheMonitorItStartedOnAndCaptureItsSurface) {
  const DragCase& c = GetParam();
  Desk o(c.allMonitors);
  o.Select(c.from, c.to);
  const int width = c.allMonitors ? 3200 : 1920;
  EXPECT_EQ(o.Frame().Width(), width);
  EXPECT_EQ(o.form.Shape_Sreen.BoundsRect(), c.selection);
  EXPECT_EQ(o.form.PaintBox.BoundsRect(), c.paintBox);
  o.Enter();
  ASSERT_EQ(o.p.capture.calls.size(), 1u);
  EXPECT_EQ(o.p.capture.calls[0].paintBox, Intersect(c.paintBox, {0, 0, width, 1080}));
}

INSTANTIATE_TEST_SUITE_P(
    PrimaryAndARightOne, MonitorDrags,
    testing::Values(
        DragCase{"OnTheSecond", true, {2100, 100}, {2300, 200}, {2100, 100, 201, 101}, {2101, 101, 199, 99}},
        // Held at the primary's last column, which the edge rule then moves
        // out of the frame: the surface reaches the edge.
        DragCase{"PrimaryOntoTheSecond", true, {1800, 100}, {2500, 300}, {1800, 100, 121, 201}, {1801, 101, 119, 199}},
        DragCase{"SecondOntoThePrimary", true, {2000, 100}, {1000, 300}, {1921, 100, 79, 201}, {1922, 101, 77, 199}},
        DragCase{"SecondBelowItsBottom", true, {2000, 900}, {2100, 1070}, {2000, 900, 101, 125}, {2001, 901, 99, 123}},
        DragCase{"WholeSecond", true, {1920, 0}, {3199, 1023}, {1919, -1, 1282, 1026}, {1920, 0, 1280, 1024}},
        DragCase{"SettingOffAsEver", false, {1800, 100}, {2500, 300}, {1800, 100, 701, 201}, {1801, 101, 699, 199}}),
    [](const testing::TestParamInfo<DragCase>& i) { return std::string(i.param.name); });

TEST(AllMonitors, TheHintLinesAndReadOutsAreOnThePointersMonitorInItsOwnPixels) {
  Desk o(true);
  o.p.input.cursor = {2500, 500};
  o.Arm();
  EXPECT_EQ(o.form.Image_FormHint.BoundsRect(), (Rect{1920 + (1280 - 587) / 2, (1024 - 293) / 2, 587, 293}));
  EXPECT_EQ(o.form.ShapeLineHorizontal.BoundsRect(), (Rect{1920, 500, 1280, 1}));
  EXPECT_EQ(o.form.ShapeLineVertical.BoundsRect(), (Rect{2500, 0, 1, 1024}));
  EXPECT_EQ(o.form.LabelTextHorizontal.Caption(), u"Высота: 501");
  EXPECT_EQ(o.form.LabelTextVertical.Caption(), u"Ширина: 581");
  EXPECT_EQ(o.form.ShapeTextHorizontal.BoundsRect(), (Rect{1925, 474, 74, 21}));
  EXPECT_EQ(o.form.ShapeTextVertical.BoundsRect(), (Rect{2505, 5, 74, 21}));

  // Onto the primary: the lines and read-outs follow.
  o.Move({100, 1000});
  EXPECT_EQ(o.form.ShapeLineHorizontal.BoundsRect(), (Rect{0, 1000, 1920, 1}));
  EXPECT_EQ(o.form.ShapeLineVertical.BoundsRect(), (Rect{100, 0, 1, 1080}));
  EXPECT_EQ(o.form.LabelTextVertical.Caption(), u"Ширина: 101");
  EXPECT_EQ(o.form.ShapeTextVertical.BoundsRect(), (Rect{105, 5, 74, 21}));
  // Every pixel of both monitors is dimmed but the hint's and the lines'.
  EXPECT_EQ(o.At(3199, 1023), kGrey);
  EXPECT_EQ(o.At(10, 10), kGrey);
}

// Monitors of different scale, as Windows gives them to a per-monitor
// aware program: the primary at 96 dpi and a 2880 x 1620 one at 150 % to
// its right, both in their own physical pixels. The read-outs and the
// eraser's marker are sized for the monitor they are on, the hint for the
// pointer's at arming; the counts stay each monitor's own pixels.
TEST(AllMonitors, EachMonitorsOwnScaleSizesTheReadOutsHintAndMarker) {
  Desk o(true);
  o.p.screen.monitors = {{{0, 0, 1920, 1080}, 100, 96}, {{1920, 0, 2880, 1620}, 100, 144}};
  o.p.input.cursor = {2500, 500};
  o.Arm();
  EXPECT_EQ(o.Frame().Width(), 4800);
  EXPECT_EQ(o.form.Image_FormHint.BoundsRect(), (Rect{1920 + (2880 - 881) / 2, (1620 - 440) / 2, 881, 440}));
  EXPECT_EQ(o.form.LabelTextHorizontal.GetFont().height, 17);
  EXPECT_EQ(o.form.LabelTextHorizontal.Caption(), u"Высота: 501");
  EXPECT_EQ(o.form.ShapeTextHorizontal.BoundsRect(), (Rect{1928, 460, 78, 32}));
  EXPECT_EQ(o.form.ShapeTextVertical.BoundsRect(), (Rect{2508, 8, 78, 32}));

  // Onto the primary: its own scale; the hint stays as it was, where it is.
  o.Move({100, 1000});
  EXPECT_EQ(o.form.LabelTextVertical.GetFont().height, 11);
  EXPECT_EQ(o.form.ShapeTextVertical.BoundsRect(), (Rect{105, 5, 74, 21}));
  EXPECT_EQ(o.form.Image_FormHint.BoundsRect(), (Rect{2919, 590, 881, 440}));
  o.Move({4750, 1500});
  EXPECT_EQ(o.form.LabelTextVertical.Caption(), u"Ширина: 2831");
  EXPECT_EQ(o.form.ShapeTextVertical.BoundsRect(), (Rect{4750 - 84 - 8, 8, 84, 32}));

  // Armed again with the pointer on the primary: the hint at 96 dpi there.
  o.Esc();
  o.p.input.cursor = {100, 100};
  o.Arm();
  EXPECT_EQ(o.form.Image_FormHint.BoundsRect(), (Rect{(1920 - 587) / 2, (1080 - 293) / 2, 587, 293}));
  EXPECT_EQ(o.form.ShapeTextHorizontal.Height(), 21);
  o.Esc();

  // A selection on the second, released over the primary: the marker is
  // the second's size.
  o.Select({2000, 100}, {1000, 300});
  EXPECT_EQ(o.form.Shape_Sreen.BoundsRect(), (Rect{1921, 100, 79, 201}));
  o.TickAt({1950, 200}, {kCtrl});
  EXPECT_EQ(o.form.Shape_EraserBlack.BoundsRect(), (Rect{1950 - 17, 200 - 17, 30, 30}));
  EXPECT_EQ(o.form.Shape_EraserWhite.BoundsRect(), (Rect{1950 - 19, 200 - 19, 34, 34}));
}

// A monitor without a scale of its own has the desktop's.
TEST(AllMonitors, MonitorsWithoutAScaleOfTheirOwnTakeTheScreens) {
  Desk o(true);
  o.p.screen.dpi = 144;
  o.p.input.cursor = {2500, 500};
  o.Arm();
  EXPECT_EQ(o.form.Image_FormHint.Width(), 881);
  o.Move({100, 1000});
  EXPECT_EQ(o.form.ShapeTextVertical.Height(), 32);
}

}  // namespace
}  // namespace vorneka
