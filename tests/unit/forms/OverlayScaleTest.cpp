// The overlay's own parts on a scaled screen: the read-outs, the eraser
// marker and the hint are sized for the screen's dots per inch at each
// arming, and at 96 dpi they are what the other tests check.
#include <gtest/gtest.h>

#include <string>

#include "unit/forms/OverlayHarness.h"

namespace vorneka {
namespace {

struct ScaleCase {
  int dpi;
  int fontHeight, boxHeight, padding, gap;  // the read-outs
  int line, black, blackOffset, white;      // the eraser's outline and squares
  int hintWidth, hintHeight;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.dpi << " dpi"; }

class OverlayScale : public testing::TestWithParam<ScaleCase> {};

// The cursor at (500, 500): the height read-out ("Высота: 501", 11
// characters of 6 pixels) at the left edge above its line, the width
// read-out right of its line at the top edge.
TEST_P(OverlayScale, ReadoutsAndHintFollowTheScreensDpi) {
  const ScaleCase& c = GetParam();
  Overlay o;
  o.p.screen.dpi = c.dpi;
  o.p.input.cursor = {500, 500};
  o.Arm();
  o.Move({500, 500});

  for (const TLabel* label : {&o.form.LabelTextHorizontal, &o.form.LabelTextVertical}) {
    EXPECT_EQ(label->GetFont().height, c.fontHeight);
    EXPECT_TRUE(label->GetFont().bold);
  }
  const int width = 11 * 6 + 2 * c.padding;
  EXPECT_EQ(o.form.ShapeTextHorizontal.BoundsRect(), (Rect{c.gap, 500 - c.boxHeight - c.gap, width, c.boxHeight}));
  EXPECT_EQ(o.form.LabelTextHorizontal.Left(), c.gap + c.padding);
  EXPECT_EQ(o.form.LabelTextHorizontal.Top(), 500 - c.boxHeight - c.gap + c.padding);
  EXPECT_EQ(o.form.ShapeTextVertical.BoundsRect(), (Rect{500 + c.gap, c.gap, width, c.boxHeight}));
  // Painted: black from the box's first column to the label's.
  EXPECT_EQ(Count(o.Frame(), {c.gap, 500 - c.gap - 1, c.padding, 1}, kBlack), c.padding);

  EXPECT_EQ(o.form.Image_FormHint.BoundsRect(),
            (Rect{(1920 - c.hintWidth) / 2, (1080 - c.hintHeight) / 2, c.hintWidth, c.hintHeight}));
  EXPECT_EQ(o.At(1920 / 2, 1080 / 2), o.p.hint.At(0, 0));  // the plain picture stays its colour
}

// The marker with the cursor at (300, 250) over a stroke along row 250:
// red, the white outline, the black one, see-through inside, and back.
TEST_P(OverlayScale, EraserMarkerFollowsTheScreensDpi) {
  const ScaleCase& c = GetParam();
  Overlay o;
  o.p.screen.dpi = c.dpi;
  o.Select({100, 100}, {500, 400});
  o.TickAt({200, 250});
  o.TickAt({450, 250}, {kShift});
  o.TickAt({300, 250}, {kCtrl});

  const Rect black{300 - c.blackOffset, 250 - c.blackOffset, c.black, c.black};
  const Rect white{black.left - c.line, black.top - c.line, c.white, c.white};
  EXPECT_EQ(o.form.Shape_EraserBlack.BoundsRect(), black);
  EXPECT_EQ(o.form.Shape_EraserWhite.BoundsRect(), white);
  const std::string outline = std::string(std::size_t(c.line), 'W') + std::string(std::size_t(c.line), 'B');
  const std::string inside(std::size_t(c.black - 2 * c.line), '.');
  EXPECT_EQ(Picture(o.Frame(), {white.left - 2, 250, c.white + 4, 1},
                    {{'.', kLime}, {'R', kRed}, {'W', kWhite}, {'B', kBlack}}),
            (std::vector<std::string>{"RR" + outline + inside + std::string(outline.rbegin(), outline.rend()) + "RR"}));
}

INSTANTIATE_TEST_SUITE_P(
    Dpis, OverlayScale,
    testing::Values(ScaleCase{96, 11, 21, 4, 5, 1, 20, 11, 22, 587, 293},  // as everywhere else in these tests
                    ScaleCase{120, 14, 26, 5, 6, 1, 25, 14, 27, 734, 366},
                    ScaleCase{144, 17, 32, 6, 8, 2, 30, 17, 34, 881, 440},
                    ScaleCase{192, 22, 42, 8, 10, 2, 40, 22, 44, 1174, 586}),
    [](const testing::TestParamInfo<ScaleCase>& info) { return std::to_string(info.param.dpi) + "Dpi"; });

// A change of scale between two armings (another monitor setting) is taken
// at the second, and back.
TEST(OverlayScaleChange, EachArmingTakesTheDpiOfTheMoment) {
  Overlay o;
  o.Arm();
  EXPECT_EQ(o.form.Image_FormHint.Width(), 587);
  o.Esc();
  o.p.screen.dpi = 192;
  o.Arm();
  EXPECT_EQ(o.form.Image_FormHint.Width(), 1174);
  EXPECT_EQ(o.form.ShapeTextHorizontal.Height(), 42);
  o.Esc();
  o.p.screen.dpi = 96;
  o.Arm();
  EXPECT_EQ(o.form.Image_FormHint.Width(), 587);
  EXPECT_EQ(o.form.ShapeTextHorizontal.Height(), 21);
  EXPECT_EQ(o.form.LabelTextVertical.GetFont().height, 11);
}

}  // namespace
}  // namespace vorneka
