// Region selection on a 1920 x 1080 screen: the drags a user makes, the
// releases that are rejected, and which control takes a press.
#include <gtest/gtest.h>

#include "unit/forms/OverlayHarness.h"

namespace vorneka {
namespace {

// One drag and what it must produce: selection is the bounds expected of Shape_Sreen, the
// red-ringed rectangle, and paintBox is that rectangle inset by one pixel on every side, e.g.
// {100, 100, 201, 101} gives {101, 101, 199, 99}.
struct DragCase {
  const char* name;
  Point from, to;
  Rect selection, paintBox;
};

class Drags : public testing::TestWithParam<DragCase> {};

TEST_P(Drags, FixTheSelectionWithAClearRedFramedInside) {
  const DragCase& c = GetParam();
  Overlay o;
  o.Select(c.from, c.to);

  // Dragging down-right takes both end points, so (100, 100) to (300, 200) is 201 by 101. Dragging
  // up-left the cases expect two fewer, so the same corners give {101, 101, 199, 99}.
  EXPECT_EQ(o.form.Shape_Sreen.BoundsRect(), c.selection);
  EXPECT_EQ(o.form.PaintBox.BoundsRect(), c.paintBox);
  EXPECT_TRUE(o.form.PaintBox.Visible());
  // Tag 1 marks a fixed selection; the rejected releases below leave it at 0.
  EXPECT_EQ(o.form.Shape_Sreen.Tag(), 1);
  // Fixing the selection registers hot key 13 with no modifier, and starts the drawing timer at a
  // 10 ms interval.
  EXPECT_TRUE(o.p.hotKeys.Live(13));
  EXPECT_EQ(o.p.hotKeys.registered[13].modifiers, 0);
  EXPECT_TRUE(o.DrawingTimerOn());
  EXPECT_EQ(o.p.timers.IntervalOf(o.form.Timer_Drawing.Id()), 10);

  // Every pixel of the screen: the frame's outermost ring red, inside it
  // lime (see-through), grey elsewhere.
  const Rect& s = c.selection;
  // One pixel in from each side: the lime area inside the ring, empty for a 2 by 2 selection.
  const Rect inner{s.left + 1, s.top + 1, s.width - 2, s.height - 2};
  int wrong = 0;
  // Failures stop at five, so a wrong frame reports a few pixels rather than two million.
  for (int y = 0; y < 1080 && wrong < 5; ++y)
    for (int x = 0; x < 1920 && wrong < 5; ++x) {
      // The inner area is tested first, so a pixel is red only on the one-pixel ring. For
      // WholeScreen the ring lies at -1 and 1920, off the screen, and every pixel is lime.
      const Pixel expected = inner.Contains({x, y}) ? kLime : s.Contains({x, y}) ? kRed : kGrey;
      if (o.At(x, y) != expected) {
        ADD_FAILURE() << "pixel " << x << "," << y;
        ++wrong;
      }
    }
}

INSTANTIATE_TEST_SUITE_P(
    OnA1920x1080Screen, Drags,
    testing::Values(DragCase{"DownRight", {100, 100}, {300, 200}, {100, 100, 201, 101}, {101, 101, 199, 99}},
                    DragCase{"UpLeft", {300, 200}, {100, 100}, {101, 101, 199, 99}, {102, 102, 197, 97}},
                    DragCase{"UpRight", {100, 300}, {300, 100}, {100, 101, 201, 199}, {101, 102, 199, 197}},
                    DragCase{"WholeScreen", {0, 0}, {1919, 1079}, {-1, -1, 1922, 1082}, {0, 0, 1920, 1080}},
                    DragCase{"LeftEdge", {0, 50}, {99, 149}, {-1, 50, 101, 100}, {0, 51, 99, 98}},
                    DragCase{"RightEdge", {1800, 50}, {1919, 149}, {1800, 50, 121, 100}, {1801, 51, 119, 98}},
                    DragCase{"FullHeight", {10, 0}, {20, 1079}, {10, -1, 11, 1082}, {11, 0, 9, 1080}},
                    DragCase{"TwoByTwo", {500, 500}, {501, 501}, {500, 500, 2, 2}, {501, 501, 0, 0}},
                    DragCase{"ThreeLeftIsTwoWide", {500, 500}, {497, 520}, {498, 500, 2, 21}, {499, 501, 0, 19}}),
    [](const testing::TestParamInfo<DragCase>& i) { return std::string(i.param.name); });

// With the anchor at (100, 100), each step moves the cursor without releasing and checks the
// frame's corners and the pixels just outside it.
TEST(Selection, WhileDraggingTheFrameRunsFromTheAnchorToTheCursorOnEitherSide) {
  struct Step {
    Point cursor;
    Rect frame;  // where the red ring is drawn
  };
  // Cursor (40, 60) puts the frame at columns 41 to 99 and rows 61 to 99. A cursor back on the
  // anchor gives a 1 by 1 frame.
  const Step steps[] = {{{300, 200}, {100, 100, 201, 101}},
                        {{40, 60}, {41, 61, 59, 39}},  // left of and above the anchor
                        {{100, 100}, {100, 100, 1, 1}}};
  Overlay o;
  o.ArmPlain();
  o.Press({100, 100});
  for (const Step& s : steps) {
    o.Move(s.cursor, ssLeft);
    const Rect& f = s.frame;
    EXPECT_EQ(o.At(f.left, f.top), kRed) << s.cursor.x;
    EXPECT_EQ(o.At(f.Right() - 1, f.Bottom() - 1), kRed) << s.cursor.x;
    EXPECT_EQ(o.At(f.left - 1, f.top), kGrey) << s.cursor.x;
    EXPECT_EQ(o.At(f.Right(), f.Bottom() - 1), kGrey) << s.cursor.x;
    // Only a frame wider and taller than two has an interior to be lime; the 1 by 1 step skips
    // this.
    if (f.width > 2 && f.height > 2) {
      EXPECT_EQ(o.At(f.left + 1, f.top + 1), kLime) << s.cursor.x;
    }
  }
}

// A release that must not fix a selection after a press at (500, 500).
struct RejectCase {
  const char* name;
  Point to;  // released here after a press at (500, 500); {-1, -1}: no move
};

class RejectedReleases : public testing::TestWithParam<RejectCase> {};

TEST_P(RejectedReleases, FixNothingAndLeaveTheSmallFrame) {
  Overlay o;
  o.ArmPlain();
  o.Press({500, 500});
  const Point to = GetParam().to;
  // The {-1, -1} sentinel picks a bare click: release where the press was, with no move between.
  if (to.x >= 0) {
    o.Move(to, ssLeft);
    o.Release(to);
  } else {
    o.Release({500, 500});
  }
  // The release fixes nothing: no Tag, no hot key 13, no timer, no paint box, yet the small frame
  // stays shown.
  EXPECT_EQ(o.form.Shape_Sreen.Tag(), 0);
  EXPECT_FALSE(o.p.hotKeys.Live(13));
  EXPECT_FALSE(o.DrawingTimerOn());
  EXPECT_FALSE(o.form.PaintBox.Visible());
  EXPECT_TRUE(o.form.Shape_Sreen.Visible());

  // The user may simply press again.
  o.Drag({100, 100}, {300, 200});
  EXPECT_EQ(o.form.Shape_Sreen.Tag(), 1);
}

// Each release lies in or near the anchor's column or row. ThreeLeftIsTwoWide and TwoByTwo, two
// pixels wide, are fixed in Drags.
INSTANTIATE_TEST_SUITE_P(TooNarrowOrTooLow, RejectedReleases,
                         testing::Values(RejectCase{"ClickWithoutMoving", {-1, -1}},
                                         RejectCase{"SameColumn", {500, 600}},
                                         RejectCase{"OneLeft", {499, 600}}, RejectCase{"TwoLeft", {498, 600}},
                                         RejectCase{"SameRow", {600, 500}}, RejectCase{"OneUp", {600, 499}},
                                         RejectCase{"TwoUp", {600, 498}}),
                         [](const testing::TestParamInfo<RejectCase>& i) { return std::string(i.param.name); });

// A right or middle button neither starts a frame nor fixes one. Only the left release at the end
// sets Tag to 1.
TEST(Selection, RightAndMiddleButtonsNeitherStartNorEndASelection) {
  for (TMouseButton button : {TMouseButton::mbRight, TMouseButton::mbMiddle}) {
    Overlay o;
    o.ArmPlain();
    o.Press({100, 100}, button);
    o.Move({300, 200});
    o.Release({300, 200}, button);
    EXPECT_FALSE(o.form.Shape_Sreen.Visible());

    o.Press({100, 100});
    o.Move({300, 200}, ssLeft);
    // The other button's release comes while the left one is still held, so the selection stays
    // open.
    o.Release({300, 200}, button);
    EXPECT_EQ(o.form.Shape_Sreen.Tag(), 0);
    o.Release({300, 200});
    EXPECT_EQ(o.form.Shape_Sreen.Tag(), 1);
  }
}

// Two timer ticks draw a stroke from (200, 250) to (300, 250), which makes (250, 250) red.
TEST(Selection, AReleaseOnAFixedSelectionIsIgnoredAndKeepsTheStrokes) {
  Overlay o;
  o.Select({100, 100}, {500, 400});
  o.TickAt({200, 250});
  o.TickAt({300, 250}, {kShift});
  ASSERT_EQ(o.At(250, 250), kRed);
  // The log is cleared, so the check below sees only calls made by the stray press and release.
  o.p.log.Clear();

  o.Press({700, 700});
  o.Move({800, 800}, ssLeft);
  o.Release({800, 800});

  EXPECT_EQ(o.At(250, 250), kRed);
  EXPECT_EQ(o.form.Shape_Sreen.BoundsRect(), (Rect{100, 100, 401, 301}));
  EXPECT_FALSE(o.p.log.Has("Register 13 0 13"));
}

// Armed with the hint showing, the first press on the hint picture hides it and anchors nothing.
// The move and release after it fix nothing.
TEST(Selection, APressOnTheHintOnlyHidesItAndTheNextPressStartsTheSelection) {
  Overlay o;
  o.Arm();
  ASSERT_TRUE(o.form.Image_FormHint.Visible());
  o.Press({700, 500});  // on the hint picture
  EXPECT_FALSE(o.form.Image_FormHint.Visible());
  EXPECT_FALSE(o.form.Shape_Sreen.Visible());
  o.Move({800, 600}, ssLeft);
  o.Release({800, 600});
  EXPECT_EQ(o.form.Shape_Sreen.Tag(), 0);
  EXPECT_FALSE(o.form.Shape_Sreen.Visible());

  o.Drag({700, 500}, {900, 650});
  EXPECT_EQ(o.form.Shape_Sreen.BoundsRect(), (Rect{700, 500, 201, 151}));
}

// Beside the hint, the same first press both hides the hint and anchors the frame. The hint's area
// turns grey at once.
TEST(Selection, TheFirstPressOnTheDarkenedScreenHidesTheHintAndAnchors) {
  Overlay o;
  o.Arm();
  o.Press({100, 100});  // beside the hint picture
  EXPECT_FALSE(o.form.Image_FormHint.Visible());
  EXPECT_TRUE(o.form.Shape_Sreen.Visible());
  EXPECT_EQ(o.form.Shape_Sreen.Left(), 100);
  EXPECT_EQ(o.form.Shape_Sreen.Top(), 100);
  EXPECT_EQ(o.At(900, 500), kGrey);  // where the hint was
}

// A left button pressed off the overlay (on a monitor it does not cover)
// and released over it, after an earlier capture left its anchor behind.
struct ForeignPressCase {
  // A case for a selection left fixed by a capture, after which the overlay is armed again.
  const char* name;
  TMouseButton pressedHere;  // also pressed on the overlay first; mbLeft: nothing
};

class PressesOffTheOverlay : public testing::TestWithParam<ForeignPressCase> {};

TEST_P(PressesOffTheOverlay, StretchAndFixNothing) {
  Overlay o;
  o.Select({100, 100}, {300, 200});
  o.Enter();
  ASSERT_FALSE(o.form.WindowShown());
  o.Arm();
  const TMouseButton other = GetParam().pressedHere;
  // With mbRight, a right button is held on the overlay while the left one, pressed elsewhere,
  // moves and releases.
  if (other != TMouseButton::mbLeft) o.Press({700, 700}, other);

  o.Move({900, 800}, ssLeft);
  o.Release({900, 800});

  // The leftover anchor is not used: the frame is neither shown nor widened, and nothing is fixed.
  EXPECT_FALSE(o.form.Shape_Sreen.Visible());
  EXPECT_EQ(o.form.Shape_Sreen.Width(), 0);
  EXPECT_EQ(o.form.Shape_Sreen.Tag(), 0);
  EXPECT_FALSE(o.p.hotKeys.Live(13));
  // The right button's press is ended before the next drag starts.
  if (other != TMouseButton::mbLeft) o.Release({900, 800}, other);

  // A press on the overlay starts a selection as ever.
  o.Drag({400, 300}, {600, 500});
  EXPECT_EQ(o.form.Shape_Sreen.BoundsRect(), (Rect{400, 300, 201, 201}));
}

INSTANTIATE_TEST_SUITE_P(AfterACapture, PressesOffTheOverlay,
                         testing::Values(ForeignPressCase{"NoButtonHere", TMouseButton::mbLeft},
                                         ForeignPressCase{"RightButtonHere", TMouseButton::mbRight}),
                         [](const testing::TestParamInfo<ForeignPressCase>& i) { return std::string(i.param.name); });

// A press on the read-out box starts no selection and leaves the hint showing. A move over it does
// not move the guide lines.
TEST(Selection, ControlsWithoutHandlersSwallowTheMouse) {
  Overlay o;
  o.Arm();
  o.Move({400, 300});
  const Rect box = o.form.ShapeTextVertical.BoundsRect();  // read-out box, right of the line
  const Point onBox{box.left + 2, box.top + 2};
  o.Press(onBox);
  EXPECT_FALSE(o.form.Shape_Sreen.Visible());
  EXPECT_TRUE(o.form.Image_FormHint.Visible());
  o.Release(onBox);
  o.Move(onBox);  // no handler: the lines stay where they were
  EXPECT_EQ(o.form.ShapeLineVertical.Left(), 400);

  // A press on the guide lines themselves counts as a press on the overlay.
  o.Press({400, 300});  // on the guide lines: a press on the overlay
  EXPECT_TRUE(o.form.Shape_Sreen.Visible());
}

}  // namespace
}  // namespace vorneka
