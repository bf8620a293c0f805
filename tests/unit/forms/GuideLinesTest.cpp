// The cross-hair and its read-outs: where the boxes go for a cursor near
// each edge and at the thresholds, what they say, and what the user sees.
#include <gtest/gtest.h>

#include "unit/forms/OverlayHarness.h"

namespace vorneka {
namespace {

// The text renderer draws 6 pixels per character, so "Высота: 1" (9
// characters) makes a box 9 * 6 + 8 = 62 wide.
struct ReadoutCase {
  const char* name;
  Point cursor;
  const char16_t* heightText;
  Rect heightBox;
  const char16_t* widthText;
  Rect widthBox;
};

class Readouts : public testing::TestWithParam<ReadoutCase> {};

TEST_P(Readouts, KeepClearOfTheCursorAndTheEdges) {
  const ReadoutCase& c = GetParam();
  Overlay o;
  o.Arm();
  o.Move(c.cursor);

  EXPECT_EQ(o.form.ShapeLineVertical.Left(), c.cursor.x);
  EXPECT_EQ(o.form.ShapeLineHorizontal.Top(), c.cursor.y);
  EXPECT_EQ(o.form.LabelTextHorizontal.Caption(), c.heightText);
  EXPECT_EQ(o.form.ShapeTextHorizontal.BoundsRect(), c.heightBox);
  EXPECT_EQ(o.form.LabelTextVertical.Caption(), c.widthText);
  EXPECT_EQ(o.form.ShapeTextVertical.BoundsRect(), c.widthBox);
  EXPECT_EQ(o.form.LabelTextHorizontal.Left(), c.heightBox.left + 4);
  EXPECT_EQ(o.form.LabelTextHorizontal.Top(), c.heightBox.top + 4);
  EXPECT_EQ(o.form.LabelTextVertical.Left(), c.widthBox.left + 4);
  EXPECT_EQ(o.form.LabelTextVertical.Top(), c.widthBox.top + 4);
  EXPECT_FALSE(c.heightBox.Contains(c.cursor));
  EXPECT_FALSE(c.widthBox.Contains(c.cursor));
}

INSTANTIATE_TEST_SUITE_P(
    OnA1920x1080Screen, Readouts,
    testing::Values(
        ReadoutCase{"TopLeft", {0, 0}, u"Высота: 1", {1854, 5, 62, 21}, u"Ширина: 1", {5, 1054, 62, 21}},
        ReadoutCase{"BottomRight", {1919, 1079}, u"Высота: 1080", {5, 1053, 80, 21}, u"Ширина: 1920",
                    {1834, 5, 80, 21}},
        ReadoutCase{"Row31", {500, 31}, u"Высота: 32", {5, 36, 68, 21}, u"Ширина: 501", {505, 1054, 74, 21}},
        ReadoutCase{"Row32", {500, 32}, u"Высота: 33", {5, 6, 68, 21}, u"Ширина: 501", {505, 5, 74, 21}},
        // The height box is 74 wide on row 500: still at the right edge at
        // column 84, at the left edge from column 85.
        ReadoutCase{"Column84", {84, 500}, u"Высота: 501", {1842, 474, 74, 21}, u"Ширина: 85", {89, 5, 68, 21}},
        ReadoutCase{"Column85", {85, 500}, u"Высота: 501", {5, 474, 74, 21}, u"Ширина: 86", {90, 5, 68, 21}},
        // The width box (80 wide) flips left of its line once it would reach
        // past the right edge.
        ReadoutCase{"Column1830", {1830, 500}, u"Высота: 501", {5, 474, 74, 21}, u"Ширина: 1831",
                    {1835, 5, 80, 21}},
        ReadoutCase{"Column1831", {1831, 500}, u"Высота: 501", {5, 474, 74, 21}, u"Ширина: 1832",
                    {1746, 5, 80, 21}}),
    [](const testing::TestParamInfo<ReadoutCase>& i) { return std::string(i.param.name); });

TEST(GuideLines, AreWhiteThroughTheCursorsPixelOverTheHintAndUnderTheFrame) {
  Overlay o;
  o.Arm();
  o.Move({700, 500});  // inside the hint picture (666..1252 x 393..685)
  const Pixel hint = o.p.hint.At(0, 0);
  EXPECT_EQ(o.At(700, 450), kWhite);
  EXPECT_EQ(o.At(680, 500), kWhite);
  EXPECT_EQ(o.At(701, 450), hint);
  EXPECT_EQ(o.At(680, 501), hint);
  EXPECT_EQ(o.At(700, 900), kWhite);
  EXPECT_EQ(o.At(699, 900), kGrey);

  // Dragging from (100, 100): the lines run along the frame's edges, where
  // the frame's red covers them.
  o.Press({100, 100});
  o.Move({300, 200}, ssLeft);
  EXPECT_EQ(o.At(300, 150), kRed);
  EXPECT_EQ(o.At(300, 250), kWhite);
  EXPECT_EQ(o.At(50, 200), kWhite);
  EXPECT_EQ(o.At(200, 150), kLime);
}

// The screen changes between two captures (a dock, another resolution):
// the next arming takes its size afresh, and the cross-hair reaches the new
// edges, the read-outs keep to them.
struct ScreenChangeCase {
  const char* name;
  int width, height;
};

class ScreenChange : public testing::TestWithParam<ScreenChangeCase> {};

TEST_P(ScreenChange, TheNextArmingReachesTheNewEdges) {
  const auto [name, w, h] = GetParam();
  Overlay o;
  o.Arm();
  o.Esc();
  o.p.screen.primary = {0, 0, w, h};
  o.Arm();
  o.Move({w / 2, h / 2});

  ASSERT_EQ(o.Frame().Width(), w);
  ASSERT_EQ(o.Frame().Height(), h);
  EXPECT_EQ(o.form.ShapeLineHorizontal.BoundsRect(), (Rect{0, h / 2, w, 1}));
  EXPECT_EQ(o.form.ShapeLineVertical.BoundsRect(), (Rect{w / 2, 0, 1, h}));
  for (Point p : {Point{0, h / 2}, Point{w - 1, h / 2}, Point{w / 2, 0}, Point{w / 2, h - 1}})
    EXPECT_EQ(o.At(p.x, p.y), kWhite) << p.x << "," << p.y;
  // At the bottom right corner the height read-out keeps to the left edge
  // and the width read-out to the top, left of the vertical line.
  o.Move({w - 1, h - 1});
  EXPECT_EQ(o.form.ShapeTextHorizontal.Top(), h - 27);
  EXPECT_EQ(o.form.ShapeTextVertical.BoundsRect().Right(), w - 6);
}

// The screen changes while the overlay is up, aiming or on a fixed
// selection: it closes as Esc closes it, Esc and Enter released; the next
// arming is laid out for the new screen.
TEST_P(ScreenChange, AnOverlayThatIsUpClosesAndTheNextArmingFitsTheNewScreen) {
  const auto [name, w, h] = GetParam();
  for (bool fixed : {false, true}) {
    SCOPED_TRACE(fixed ? "fixed selection" : "aiming");
    Overlay o;
    if (fixed)
      o.Select({100, 100}, {300, 200});
    else
      o.Arm();
    ASSERT_TRUE(o.p.window.shown);
    o.p.screen.primary = {0, 0, w, h};
    o.form.ScreenChanged();
    EXPECT_FALSE(o.p.window.shown);
    EXPECT_FALSE(o.p.hotKeys.Live(27));
    EXPECT_FALSE(o.p.hotKeys.Live(13));
    o.Arm();
    EXPECT_TRUE(o.p.window.shown);
    EXPECT_EQ(o.Frame().Width(), w);
    EXPECT_EQ(o.form.ShapeLineHorizontal.Width(), w);
  }
  // Hidden, a change does nothing to the window or the hot keys.
  Overlay o;
  o.p.log.Clear();
  o.form.ScreenChanged();
  EXPECT_FALSE(o.p.window.shown);
  EXPECT_FALSE(o.p.log.Has("Unregister 27"));
}

INSTANTIATE_TEST_SUITE_P(
    AfterTheFirstArming, ScreenChange,
    testing::Values(ScreenChangeCase{"Larger", 2560, 1440}, ScreenChangeCase{"Smaller", 1280, 720},
                    ScreenChangeCase{"Portrait", 1080, 1920}),
    [](const testing::TestParamInfo<ScreenChangeCase>& i) { return std::string(i.param.name); });

TEST(GuideLines, ReadoutBoxIsBlackWithItsWhiteTextFourPixelsIn) {
  Overlay o;
  o.Arm();
  o.Move({400, 300});
  const Rect box = o.form.ShapeTextVertical.BoundsRect();  // "Ширина: 401"
  ASSERT_EQ(box, (Rect{405, 5, 74, 21}));
  // Each character is a 4 x 9 block at (1, 2) of its 6 x 13 cell; the
  // text starts 4 pixels in from the box's left and top edges.
  const std::u16string text = u"Ширина: 401";
  for (int y = box.top; y < box.Bottom(); ++y)
    for (int x = box.left; x < box.Right(); ++x) {
      const int cx = x - box.left - 4, cy = y - box.top - 4;
      const int ch = cx >= 0 ? cx / 6 : -1;
      const bool glyph = ch >= 0 && ch < int(text.size()) && text[std::size_t(ch)] != u' ' && cx % 6 >= 1 &&
                         cx % 6 <= 4 && cy >= 2 && cy <= 10;
      ASSERT_EQ(o.At(x, y), glyph ? kWhite : kBlack) << x << "," << y;
    }
}

TEST(GuideLines, FollowTheMouseEvenWhenHiddenAndVanishWhenTheSelectionIsFixed) {
  Overlay o;
  o.settings.ShowLine = false;
  o.Arm();
  EXPECT_FALSE(o.form.ShapeLineHorizontal.Visible());
  o.Move({640, 480});
  EXPECT_EQ(o.form.ShapeLineVertical.Left(), 640);
  EXPECT_EQ(o.At(640, 100), kGrey);

  o.settings.ShowLine = true;
  o.p.input.cursor = {10, 20};
  o.Arm();  // moved to the cursor first, then shown
  EXPECT_EQ(o.form.ShapeLineVertical.Left(), 10);
  EXPECT_EQ(o.form.LabelTextHorizontal.Caption(), u"Высота: 21");
  const TControl* const crossHair[] = {&o.form.ShapeLineHorizontal, &o.form.ShapeLineVertical,
                                       &o.form.ShapeTextHorizontal, &o.form.ShapeTextVertical,
                                       &o.form.LabelTextHorizontal, &o.form.LabelTextVertical};
  for (const TControl* c : crossHair)
    EXPECT_TRUE(c->Visible());

  o.Drag({100, 100}, {300, 200});
  EXPECT_FALSE(o.form.ShapeLineHorizontal.Visible());
  EXPECT_FALSE(o.form.LabelTextVertical.Visible());
  EXPECT_EQ(o.At(300, 600), kGrey);
}

}  // namespace
}  // namespace vorneka
