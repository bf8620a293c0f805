// Pen and eraser on a fixed selection from (100, 100) to (500, 400), whose
// drawing surface starts at (101, 101): strokes with Shift, the eraser
// square with Ctrl, both together, and the pen position across captures.
#include <gtest/gtest.h>

#include "unit/forms/OverlayHarness.h"

namespace vorneka {
namespace {

struct Pen : testing::Test {
  Overlay o;
  void SetUp() override {
    o.Select({100, 100}, {500, 400});
    o.TickAt({200, 250});  // the pen to the cursor, nothing drawn
  }
  // What a column through the stroke's row looks like, rows 246 .. 253.
  std::vector<std::string> ColumnAt(int x) {
    std::vector<std::string> rows = Picture(o.Frame(), {x, 246, 1, 8}, {{'.', kLime}, {'R', kRed}, {'W', kWhite}, {'B', kBlack}});
    std::string column;
    for (const auto& r : rows) column += r;
    return {column};
  }
};

TEST_F(Pen, ShiftDrawsA4PixelRedStrokeThatFollowsTheCursor) {
  o.TickAt({300, 250}, {kShift});
  o.TickAt({300, 350}, {kShift});
  // Rows 248..251 along the horizontal segment, columns 298..301 down the
  // vertical one, joined at the corner.
  EXPECT_EQ(ColumnAt(250), (std::vector<std::string>{"..RRRR.."}));
  EXPECT_EQ(Picture(o.Frame(), {296, 300, 8, 1}, {{'.', kLime}, {'R', kRed}}), (std::vector<std::string>{"..RRRR.."}));
  EXPECT_EQ(o.At(300, 250), kRed);
  EXPECT_EQ(o.At(302, 252), kLime);  // outside the round join
  EXPECT_EQ(o.At(196, 250), kLime);  // a round end: 2 pixels before the start
  EXPECT_EQ(o.At(198, 250), kRed);
}

TEST_F(Pen, ReleasingShiftEndsTheStrokeAndTheNextOneStartsAtTheCursor) {
  o.TickAt({300, 250}, {kShift});
  o.TickAt({200, 350});
  o.TickAt({300, 350}, {kShift});
  EXPECT_EQ(o.At(250, 250), kRed);
  EXPECT_EQ(o.At(250, 350), kRed);
  EXPECT_EQ(o.At(250, 300), kLime);  // no segment from (300, 250) to (200, 350)
  EXPECT_EQ(o.At(300, 300), kLime);  // nor down to (300, 350)
}

TEST_F(Pen, StrokesAreClippedToTheSurfaceWhileThePenFollowsTheCursorOutside) {
  o.TickAt({600, 250}, {kShift});
  o.TickAt({600, 300}, {kShift});
  o.TickAt({200, 300}, {kShift});
  EXPECT_EQ(o.At(499, 250), kRed);   // the surface's last column
  EXPECT_EQ(o.At(500, 250), kRed);   // the frame
  EXPECT_EQ(o.At(501, 250), kGrey);  // outside: nothing drawn
  EXPECT_EQ(o.At(550, 275), kGrey);
  EXPECT_EQ(o.At(450, 300), kRed);   // back inside from (600, 300)
}

TEST_F(Pen, CtrlWipesExactlyTheMarkersSquaresAndShowsItsTwoOutlines) {
  o.TickAt({450, 250}, {kShift});  // a stroke along row 250 from 200 to 450
  o.TickAt({300, 250}, {kCtrl});
  // Across the stroke at row 250: red, the white and black outlines of the
  // 22 x 22 and 20 x 20 squares, see-through inside, and red again.
  EXPECT_EQ(Picture(o.Frame(), {286, 250, 26, 1}, {{'.', kLime}, {'R', kRed}, {'W', kWhite}, {'B', kBlack}}),
            (std::vector<std::string>{"RRWB..................BWRR"}));
  EXPECT_EQ(o.form.Shape_EraserWhite.BoundsRect(), (Rect{288, 238, 22, 22}));
  EXPECT_EQ(o.form.Shape_EraserBlack.BoundsRect(), (Rect{289, 239, 20, 20}));

  // A fast move to (360, 280) wipes the squares at (300, 250), (360, 250)
  // and (360, 280); the stroke between them stays.
  o.TickAt({360, 280}, {kCtrl});
  EXPECT_EQ(o.At(300, 250), kLime);
  EXPECT_EQ(o.At(320, 250), kRed);
  EXPECT_EQ(o.At(347, 250), kRed);
  EXPECT_EQ(o.At(355, 250), kLime);
  EXPECT_EQ(o.At(370, 250), kRed);

  // Releasing Ctrl hides the marker: its area is repainted see-through.
  o.TickAt({360, 280});
  EXPECT_FALSE(o.form.Shape_EraserWhite.Visible());
  EXPECT_EQ(Count(o.Frame(), {348, 268, 22, 22}, kLime), 22 * 22);
}

TEST_F(Pen, WipedStrokesStayGoneWhenANewStrokeCrossesTheirPlace) {
  o.TickAt({450, 250}, {kShift});
  o.TickAt({300, 250}, {kCtrl});
  o.TickAt({290, 240});
  o.TickAt({310, 260}, {kShift});  // a diagonal through the wiped square
  EXPECT_EQ(o.At(300, 250), kRed);
  EXPECT_EQ(o.At(308, 250), kLime);
  EXPECT_EQ(o.At(292, 250), kLime);
  EXPECT_EQ(o.At(312, 250), kRed);
}

TEST_F(Pen, ShiftAndCtrlTogetherDrawFirstThenWipeUnderTheMarker) {
  o.TickAt({260, 250}, {kShift, kCtrl});
  EXPECT_EQ(o.At(220, 250), kRed);
  EXPECT_EQ(o.At(248, 250), kWhite);
  EXPECT_EQ(o.At(249, 250), kBlack);
  EXPECT_EQ(o.At(255, 250), kLime);
}

TEST_F(Pen, TheMarkerOutsideTheSelectionIsAClearSquareOnTheGrey) {
  o.TickAt({800, 700}, {kCtrl});
  EXPECT_EQ(o.At(788, 700), kWhite);
  EXPECT_EQ(o.At(789, 700), kBlack);
  EXPECT_EQ(o.At(800, 700), kLime);
  EXPECT_EQ(o.At(787, 700), kGrey);
}

TEST(PenPosition, StartsAtTheSurfacesCornerAndCarriesOverToTheNextCapture) {
  Overlay o;
  o.Select({100, 100}, {500, 400});
  o.TickAt({200, 200}, {kShift});  // from the surface's (0, 0): screen (101, 101)
  EXPECT_EQ(o.At(150, 150), kRed);
  EXPECT_EQ(o.At(101, 101), kRed);
  o.Enter();

  // Left at surface (99, 99); the next surface starts at (401, 401).
  o.Select({400, 400}, {800, 700});
  o.TickAt({600, 500}, {kShift});
  EXPECT_EQ(o.At(550, 500), kRed);
  EXPECT_EQ(o.At(450, 500), kLime);
  EXPECT_EQ(o.At(200, 200), kGrey);  // the first capture's strokes are gone
}

}  // namespace
}  // namespace vorneka
