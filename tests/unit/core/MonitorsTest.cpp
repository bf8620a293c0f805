// The monitors' geometry on one desktop: the primary at (0, 0), one of
// the same pixels at 150 % to its right, and one left of and above it
// (negative coordinates), with gaps no monitor covers.
#include <gtest/gtest.h>

#include <ostream>

#include "core/Monitors.h"

namespace vorneka {

inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "{" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << "}";
}
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

namespace {

const std::vector<Monitor> kDesk{
    {{0, 0, 1920, 1080}, 100},         // 0: primary
    {{1920, 0, 1280, 720}, 150},      // 1: 1920 x 1080 at 150 %
    {{-1280, -300, 1280, 1024}, 100},  // 2: left of and above the primary
};

// Windows' desktop as a per-monitor aware program sees it: every monitor in
// its own physical pixels with its own dots per inch, the primary at 150 %
// and a 100 % one left of it, lower down.
const std::vector<Monitor> kMixedScales{
    {{0, 0, 2880, 1620}, 100, 144},      // 0: primary
    {{-1920, 300, 1920, 1080}, 100, 96},  // 1: left of it
};

// kMixedScales from its bounding box's corner, as the overlay has it.
const std::vector<Monitor> kMixedScalesMoved{{{1920, 0, 2880, 1620}, 100, 144}, {{0, 300, 1920, 1080}, 100, 96}};

TEST(Monitors, TheBoundingBoxHoldsThemAllFromTheirLeftmostAndTopmostEdge) {
  EXPECT_EQ(BoundingBox(kDesk), (Rect{-1280, -300, 4480, 1380}));
  EXPECT_EQ(BoundingBox({}), Rect{});
}

// The shells' overlay coordinates: every monitor moved by the box's corner,
// which is returned so that the shell can move back (the primary then lies
// right of and below (0, 0)); sizes and scales kept.
TEST(Monitors, MovedToTheBoundingBoxCornerKeepTheirPlacesToEachOther) {
  std::vector<Monitor> desk = kDesk;
  EXPECT_EQ(ToBoundingBoxCorner(desk), (Point{-1280, -300}));
  EXPECT_EQ(desk, (std::vector<Monitor>{{{1280, 300, 1920, 1080}, 100},
                                        {{3200, 300, 1280, 720}, 150},
                                        {{0, 0, 1280, 1024}, 100}}));
  std::vector<Monitor> mixed = kMixedScales;
  EXPECT_EQ(ToBoundingBoxCorner(mixed), (Point{-1920, 0}));
  EXPECT_EQ(mixed, kMixedScalesMoved);
  std::vector<Monitor> none;
  EXPECT_EQ(ToBoundingBoxCorner(none), (Point{0, 0}));
}

struct DragCase {
  const char* name;
  Point start, cursor;
  int startMonitor;
  Point drag;  // where the drag stands
  const std::vector<Monitor>* desk = &kDesk;
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class Drags : public testing::TestWithParam<DragCase> {};

TEST_P(Drags, StayOnTheMonitorTheyStartedOn) {
  const DragCase& c = GetParam();
  EXPECT_EQ(MonitorAt(*c.desk, c.start), c.startMonitor);
  EXPECT_EQ(DragPoint(*c.desk, c.start, c.cursor), c.drag);
}

INSTANTIATE_TEST_SUITE_P(
    OnThreeMonitors, Drags,
    testing::Values(DragCase{"WithinThePrimary", {100, 100}, {300, 200}, 0, {300, 200}},
                    DragCase{"PrimaryOntoTheRightOne", {1800, 500}, {2500, 700}, 0, {1919, 700}},
                    DragCase{"RightOneOntoThePrimary", {2000, 100}, {1000, 900}, 1, {1920, 719}},
                    DragCase{"RightOneBelowItsBottom", {2000, 100}, {2500, 1070}, 1, {2500, 719}},
                    DragCase{"LastPixelOfThePrimary", {1919, 1079}, {1919, 1079}, 0, {1919, 1079}},
                    DragCase{"FirstPixelOfTheRightOne", {1920, 0}, {1900, -5}, 1, {1920, 0}},
                    DragCase{"NegativeOneOntoThePrimary", {-640, -200}, {500, 500}, 2, {-1, 500}},
                    DragCase{"NegativeOneUpLeftCorner", {-1, 723}, {-5000, -5000}, 2, {-1280, -300}},
                    DragCase{"GapBelowTheRightOneIsItsNearest", {2500, 1000}, {2600, 1050}, 1, {2600, 719}},
                    DragCase{"GapLeftBelowIsTheNegativeOnesNearest", {-500, 1000}, {0, 1000}, 2, {-1, 723}},
                    DragCase{"MixedScalesLeftOneOntoThePrimary", {500, 800}, {2500, 100}, 1, {1919, 300},
                             &kMixedScalesMoved},
                    DragCase{"MixedScalesPrimaryOntoTheLeftOne", {2000, 50}, {100, 1500}, 0, {1920, 1500},
                             &kMixedScalesMoved},
                    DragCase{"MixedScalesGapAboveTheLeftOneIsItsNearest", {500, 100}, {500, 0}, 1, {500, 300},
                             &kMixedScalesMoved},
                    DragCase{"MixedScalesPrimarysLastPixel", {4799, 1619}, {9000, 9000}, 0, {4799, 1619},
                             &kMixedScalesMoved}),
    [](const testing::TestParamInfo<DragCase>& i) { return std::string(i.param.name); });

struct PhysicalCase {
  const char* name;
  int monitor;
  Rect logical;
  Rect physical;  // on that monitor, from its top-left corner
};

void PrintTo(const PhysicalCase& c, std::ostream* os) { *os << c.name; }

class Physical : public testing::TestWithParam<PhysicalCase> {};

TEST_P(Physical, RectanglesInTheMonitorsOwnPixels) {
  const PhysicalCase& c = GetParam();
  EXPECT_EQ(PhysicalOnMonitor(kDesk[std::size_t(c.monitor)], c.logical), c.physical);
}

INSTANTIATE_TEST_SUITE_P(
    OnThreeMonitors, Physical,
    testing::Values(PhysicalCase{"PrimaryAsIs", 0, {101, 101, 199, 99}, {101, 101, 199, 99}},
                    PhysicalCase{"ScaledFromItsCorner", 1, {1920, 0, 100, 10}, {0, 0, 150, 15}},
                    PhysicalCase{"ScaledOddEdgesRoundEach", 1, {1921, 1, 1, 1}, {2, 2, 1, 1}},
                    PhysicalCase{"ScaledNeighboursShareTheirEdge", 1, {1922, 2, 1, 1}, {3, 3, 2, 2}},
                    PhysicalCase{"ScaledWholeMonitor", 1, {1920, 0, 1280, 720}, {0, 0, 1920, 1080}},
                    PhysicalCase{"NegativeOne", 2, {-1280, -300, 10, 20}, {0, 0, 10, 20}},
                    PhysicalCase{"CutAtTheMonitorsEdge", 0, {1900, 1000, 200, 200}, {1900, 1000, 20, 80}},
                    PhysicalCase{"OffTheMonitor", 0, {2000, 0, 10, 10}, {0, 0, 0, 0}}),
    [](const testing::TestParamInfo<PhysicalCase>& i) { return std::string(i.param.name); });

TEST(Monitors, NoMonitorsLeaveTheCursorAsItIs) {
  EXPECT_EQ(MonitorAt({}, {5, 5}), -1);
  EXPECT_EQ(DragPoint({}, {5, 5}, {-7, 9000}), (Point{-7, 9000}));
}

}  // namespace
}  // namespace vorneka
