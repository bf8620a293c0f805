// The capture cycle: arming, the fade-in, the hint picture, the hot-key
// dispatch, cancel, arming again, and confirm with the capture's clean-up.
#include <gtest/gtest.h>

#include "unit/forms/OverlayHarness.h"

namespace vorneka {
namespace {

struct ArmingCase {
  const char* name;
  bool hint, lines;
};

class Arming : public testing::TestWithParam<ArmingCase> {};

// The test is run once for each on/off combination of the hint picture and the lines.
TEST_P(Arming, ShowsTheTransparentOverlayWithTheHintAndLinesAsSet) {
  const ArmingCase& c = GetParam();
  Overlay o;
  o.settings.FormHint = c.hint;
  o.settings.ShowLine = c.lines;
  o.p.input.cursor = {100, 200};
  o.Arm();

  EXPECT_TRUE(o.p.window.shown);
  EXPECT_EQ(o.p.window.bounds, (Rect{0, 0, 1920, 1080}));
  EXPECT_EQ(o.p.window.Alpha(), 0);
  EXPECT_TRUE(o.p.hotKeys.Live(27));
  EXPECT_TRUE(o.p.timers.IsRunning(o.form.Timer_FormAppearance.Id()));
  // The Esc hot key (27) must be registered before the window is shown.
  EXPECT_LT(o.p.log.IndexOf("Register 27 0 27"), o.p.log.IndexOf("Show"));

  EXPECT_EQ(o.form.Image_FormHint.Visible(), c.hint);
  if (c.hint) {
    // The 587 x 293 hint is centred on 1920 x 1080: (1920 - 587) / 2 = 666, and (1080 - 293) / 2 =
    // 393 after truncation.
    EXPECT_EQ(o.form.Image_FormHint.BoundsRect(), (Rect{666, 393, 587, 293}));
  }
  const Pixel hint = o.p.hint.At(0, 0);
  EXPECT_EQ(o.At(666, 393) == hint, c.hint);
  // (1252, 685) is the hint's last pixel (666 + 587 - 1, 393 + 293 - 1), and the pixels just past
  // it are grey.
  EXPECT_EQ(o.At(1252, 685) == hint, c.hint);
  EXPECT_EQ(o.At(665, 393), kGrey);
  EXPECT_EQ(o.At(1253, 685), kGrey);

  EXPECT_EQ(o.form.ShapeLineVertical.Visible(), c.lines);
  EXPECT_EQ(o.At(100, 600) == kWhite, c.lines);
  EXPECT_EQ(o.At(1500, 200) == kWhite, c.lines);
  // Black comes only from the read-out boxes, so there is none when the lines are off.
  EXPECT_EQ(Count(o.Frame(), {0, 0, 1920, 1080}, kBlack) > 0, c.lines);  // the read-out boxes
}

INSTANTIATE_TEST_SUITE_P(Settings, Arming,
                         testing::Values(ArmingCase{"HintAndLines", true, true}, ArmingCase{"Neither", false, false},
                                         ArmingCase{"HintOnly", true, false}, ArmingCase{"LinesOnly", false, true}),
                         [](const testing::TestParamInfo<ArmingCase>& i) { return std::string(i.param.name); });

TEST(CaptureCycle, FadesInBy10To150InFifteenTicks) {
  Overlay o;
  o.Arm();
  // Each of the first 15 ticks reports that the fade goes on, and the 16th reports it done. The 16
  // alphas are the starting 0 plus 15 steps of 10 up to 150.
  for (int tick = 1; tick <= 15; ++tick) ASSERT_TRUE(o.FadeTick()) << tick;
  EXPECT_FALSE(o.FadeTick());
  EXPECT_EQ(o.p.window.alphas,
            (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150}));
}

TEST(CaptureCycle, EscBeforeASelectionHidesTheOverlayAndTheNextArmingStartsFresh) {
  Overlay o;
  o.Arm();
  o.FadeTick();
  o.Press({100, 100});
  o.Move({101, 100}, ssLeft);
  o.Release({101, 100});  // rejected: a small frame stays
  o.Esc();
  EXPECT_FALSE(o.p.window.shown);
  EXPECT_FALSE(o.p.hotKeys.Live(27));
  EXPECT_FALSE(o.p.hotKeys.Live(13));
  // After Esc only the capture hot key (80) stays registered.
  EXPECT_TRUE(o.p.hotKeys.Live(80));
  EXPECT_TRUE(o.Frame().Empty());  // nothing screen-sized while hidden

  o.ArmPlain();
  EXPECT_EQ(o.p.window.Alpha(), 0);
  // 1920 * 1080 grey pixels means every pixel is grey: no frame is left over from before.
  EXPECT_EQ(Count(o.Frame(), {0, 0, 1920, 1080}, kGrey), 1920 * 1080);
}

TEST(CaptureCycle, EscAfterASelectionReleasesEnterAndStopsTheDrawing) {
  Overlay o;
  o.Select({100, 100}, {300, 200});
  ASSERT_TRUE(o.p.hotKeys.Live(13));
  o.Esc();
  EXPECT_FALSE(o.p.window.shown);
  EXPECT_FALSE(o.p.hotKeys.Live(13));
  EXPECT_FALSE(o.p.hotKeys.Live(27));
  EXPECT_FALSE(o.DrawingTimerOn());
  // Esc leaves the form back in its selecting state.
  EXPECT_TRUE(o.Selecting());
}

TEST(CaptureCycle, TheCaptureHotKeyWhileAimingRestartsTheFadeAndHidesARejectedFrame) {
  Overlay o;
  o.ArmPlain();
  for (int i = 0; i < 5; ++i) o.FadeTick();
  o.Press({100, 100});
  o.Move({100, 300}, ssLeft);
  // A drag with zero width is rejected, yet its red line stays visible at (100, 200) until the hot
  // key.
  o.Release({100, 300});
  ASSERT_EQ(o.At(100, 200), kRed);

  o.HotKey(80);
  EXPECT_EQ(o.p.window.Alpha(), 0);
  EXPECT_TRUE(o.p.timers.IsRunning(o.form.Timer_FormAppearance.Id()));
  EXPECT_FALSE(o.form.Shape_Sreen.Visible());
  EXPECT_EQ(o.At(100, 200), kGrey);
  EXPECT_TRUE(o.p.hotKeys.Live(27));
}

TEST(CaptureCycle, TheCaptureHotKeyDuringADragStartsOverAndTheDragIsOver) {
  Overlay o;
  o.ArmPlain();
  o.Press({100, 100});
  o.Move({300, 200}, ssLeft);
  // The hot key in mid-drag ends the drag, so the later move and release select nothing. Only the
  // next full drag makes a frame.
  o.HotKey(80);
  o.Move({400, 300}, ssLeft);
  o.Release({400, 300});
  EXPECT_FALSE(o.form.Shape_Sreen.Visible());
  EXPECT_TRUE(o.Selecting());
  EXPECT_FALSE(o.p.hotKeys.Live(13));
  EXPECT_EQ(Count(o.Frame(), {0, 0, 1920, 1080}, kGrey), 1920 * 1080);

  o.Drag({10, 10}, {50, 50});
  // Both end pixels count, so 10..50 is 41 pixels each way.
  EXPECT_EQ(o.form.Shape_Sreen.BoundsRect(), (Rect{10, 10, 41, 41}));
}

TEST(CaptureCycle, TheCaptureHotKeyOnAFixedSelectionStartsACleanCapture) {
  Overlay o;
  o.Select({100, 100}, {500, 400});
  o.TickAt({200, 250});
  // A plain drawing tick and one with Shift and Ctrl held leave strokes and the eraser marker. The
  // capture hot key must clear them all.
  o.TickAt({300, 250}, {kShift, kCtrl});
  o.HotKey(80);

  EXPECT_TRUE(o.Selecting());
  EXPECT_FALSE(o.p.hotKeys.Live(13));
  EXPECT_FALSE(o.DrawingTimerOn());
  EXPECT_FALSE(o.form.Shape_EraserWhite.Visible());
  EXPECT_EQ(Count(o.Frame(), {0, 0, 1920, 1080}, kGrey), 1920 * 1080);  // no frame, no strokes

  o.Drag({600, 600}, {700, 700});
  EXPECT_TRUE(o.p.hotKeys.Live(13));
  EXPECT_TRUE(o.DrawingTimerOn());
}

TEST(CaptureCycle, EnterCapturesTheSurfaceWithItsStrokesAndTheOverlayClosesAfterwards) {
  Overlay o;
  o.Select({100, 100}, {300, 200});
  o.TickAt({150, 150});
  o.TickAt({250, 150}, {kShift});
  o.p.log.Clear();
  o.form.WMHotKey(13);

  ASSERT_EQ(o.p.capture.calls.size(), 1u);
  const auto& call = o.p.capture.calls[0];
  // The selection 100..300 by 100..200 is 201 x 101 pixels, and the paint box lies one pixel
  // inside each edge: 199 x 99 from (101, 101).
  EXPECT_EQ(call.paintBox, (Rect{101, 101, 199, 99}));
  EXPECT_TRUE(o.Selecting());
  EXPECT_TRUE(o.p.window.shown);  // until the queued cancel has been handled
  // The cancel goes through the program's own queue, Esc registered or not:
  // an Esc injected while the user still holds Ctrl or Alt would be Ctrl+Esc
  // or Alt+Esc, another program's shortcut, and the overlay would stay up.
  EXPECT_EQ(o.p.log.calls,
            (std::vector<std::string>{"Unregister 13", "StopTimer 1", "Capture", "PostHotKey 27"}));
  // The overlay's own pixels over the surface: lime, with the stroke.
  EXPECT_EQ(call.overlay.At(149, 49), kRed);  // screen (250, 150)
  // Overlay coordinates are relative to the paint box at (101, 101). The stroke at y = 150 with
  // width 4 covers rows 148..151, so (150, 148) is red and (150, 153) is lime.
  EXPECT_EQ(call.overlay.At(49, 47), kRed);   // screen (150, 148)
  EXPECT_EQ(call.overlay.At(49, 52), kLime);
  // Every overlay pixel is either stroke red or background lime.
  EXPECT_EQ(Count(call.overlay, {0, 0, 199, 99}, kRed) + Count(call.overlay, {0, 0, 199, 99}, kLime), 199 * 99);

  // Delivering the queued 27 is what finally hides the overlay and releases Esc.
  o.p.DeliverQueuedHotKeys(o.form);
  EXPECT_FALSE(o.p.window.shown);
  EXPECT_FALSE(o.p.hotKeys.Live(27));
}

TEST(CaptureCycle, AFailedCaptureStillClosesTheOverlayAndTheErrorReachesTheShell) {
  Overlay o;
  o.Select({100, 100}, {300, 200});
  o.p.capture.fail = true;
  try {
    // The capture's Error must leave WMHotKey, yet delivering the queued hot keys afterwards still
    // closes the overlay.
    o.form.WMHotKey(13);
    FAIL() << "the capture's error was swallowed";
  } catch (const Error& e) {
    EXPECT_EQ(e.Text(), u"Cannot create the file");
  }
  EXPECT_TRUE(o.Selecting());
  o.p.DeliverQueuedHotKeys(o.form);
  EXPECT_FALSE(o.p.window.shown);
}

TEST(CaptureCycle, ASelectionWithAnEmptySurfaceCapturesNothingAndCloses) {
  Overlay o;
  o.Select({500, 500}, {501, 501});
  // The 2 x 2 selection leaves a paint box 2 - 2 = 0 pixels wide.
  ASSERT_EQ(o.form.PaintBox.Width(), 0);
  o.Enter();
  EXPECT_TRUE(o.p.capture.calls.empty());
  EXPECT_FALSE(o.p.window.shown);
}

TEST(CaptureCycle, WithoutTheEscHotKeyAPlainEscAndTheEndOfACaptureStillClose) {
  Overlay o;
  // Esc cannot be registered here, so the plain KeyDown and the posted 27 are the only ways to
  // close.
  o.p.hotKeys.takenKeys = {27};
  o.Select({100, 100}, {300, 200});
  ASSERT_FALSE(o.p.hotKeys.Live(27));
  o.form.KeyDown(27);
  EXPECT_FALSE(o.p.window.shown);

  o.Select({100, 100}, {300, 200});
  o.Enter();
  EXPECT_EQ(o.p.capture.calls.size(), 1u);
  EXPECT_TRUE(o.p.log.Has("PostHotKey 27"));
  EXPECT_FALSE(o.p.window.shown);
}

TEST(CaptureCycle, AnEnterQueuedBehindEscCapturesNothing) {
  Overlay o;
  o.Select({100, 100}, {300, 200});
  o.Esc();
  // An Enter arriving after the cancel neither captures nor posts a second cancel.
  o.form.WMHotKey(13);
  EXPECT_TRUE(o.p.capture.calls.empty());
  EXPECT_FALSE(o.p.log.Has("PostHotKey 27"));
}

// The capture hot key's identifier is its key code; 27 is tested first,
// then HotKey2, then 13. A hand-edited file that makes it collide with Esc
// (27) or Enter (13) is refused at start (Ctrl+P instead), so Esc cancels
// and Enter captures as ever.
struct DispatchCase {
  const char* name;
  int hotKey2, id;
  bool arms, cancels, captures;
};

class Dispatch : public testing::TestWithParam<DispatchCase> {};

TEST_P(Dispatch, TestsTheIdentifierIn27HotKey2And13Order) {
  const DispatchCase& c = GetParam();
  TSettings file = DefaultSettings();
  file.HotKey2 = c.hotKey2;
  Overlay o(file);
  o.Select({100, 100}, {300, 200});
  // One fade tick raises alpha to 10, so a zero alpha afterwards means the hot key armed again.
  o.FadeTick();
  o.form.WMHotKey(c.id);
  // This runs the cancel that a capture queues, so the Enter cases also end with the overlay
  // hidden.
  o.p.DeliverQueuedHotKeys(o.form);
  // Armed means still shown and faded back to alpha 0.
  EXPECT_EQ(o.p.window.Alpha() == 0 && o.p.window.shown, c.arms);
  EXPECT_EQ(!o.p.window.shown, c.cancels);
  EXPECT_EQ(o.p.capture.calls.size(), c.captures ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Identifiers, Dispatch,
    testing::Values(DispatchCase{"CaptureKey", 80, 80, true, false, false},
                    DispatchCase{"Esc", 80, 27, false, true, false},
                    DispatchCase{"Enter", 80, 13, false, true, true},  // closes after the capture
                    DispatchCase{"CaptureKeyIsEscInTheFile", 27, 27, false, true, false},
                    DispatchCase{"CaptureKeyIsEnterInTheFile", 13, 13, false, true, true},
                    DispatchCase{"Unknown", 80, 99, false, false, false}),
    [](const testing::TestParamInfo<DispatchCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace vorneka
