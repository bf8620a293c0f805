// What a real desktop does and the plain virtual display does not: a screen
// that grows while the program runs, another client holding the keyboard,
// a compositing manager that goes away under the overlay.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <sstream>

#include "e2e/linux/CaptureScene.h"
#include "e2e/linux/ChildProcess.h"
#include "e2e/linux/Desktop.h"
#include "e2e/linux/OverlayLooks.h"
#include "e2e/linux/Pattern.h"
#include "e2e/linux/PictureFiles.h"
#include "e2e/linux/ProgramUnderTest.h"
#include "e2e/linux/TrayScene.h"
#include "e2e/linux/Wait.h"
#include "fakes/BmpReader.h"

namespace vorneka::e2e {
namespace {

// Waits until the pixel at (x, y) has the look.
::testing::AssertionResult Shows(Desktop& desktop, int x, int y, bool (*look)(Pixel), const char* what) {
  Pixel seen = 0;
  if (WaitUntil([&] { return look(seen = desktop.PixelAt(x, y)); })) return ::testing::AssertionSuccess();
  std::ostringstream message;
  message << what << ": pixel (" << x << ", " << y << ") stayed " << std::hex << ColourOf(seen);
  return ::testing::AssertionFailure() << message.str();
}

bool OverlayShown(Desktop& desktop) {
  return desktop.FindWindow([&](Window w) { return desktop.ClassName(w) == "Vorneka"; }).has_value();
}

// Ctrl+P until the overlay shows: a program just started may not hold its
// hot key yet.
bool ArmUntilShown(Desktop& desktop) {
  for (int attempt = 0; attempt < 4 && !OverlayShown(desktop); ++attempt) {
    desktop.Tap({XK_Control_L, XK_p});
    WaitUntil([&] { return OverlayShown(desktop); }, std::chrono::milliseconds(3000));
  }
  return OverlayShown(desktop);
}

// The program starts on a 640 x 480 screen, which then grows to 1000 x 700
// (a monitor plugged in) under an armed overlay: the overlay, made for the
// old screen, closes. A capture then reaching past the old edges holds the
// screen's pixels there, not black.
TEST(RealDesktopTest, ACaptureAfterTheScreenGrewReadsPastTheOldEdges) {
  VirtualDisplay display(VirtualDisplay::Resizable{}, 640, 480);
  Desktop desktop(display);
  ProgramUnderTest program(display);
  program.WriteSettings("[Screenshot]\r\nSaveFormat=2\r\nSaveClipboard=0\r\n");
  auto process = program.StartAndWaitReady(desktop);
  ASSERT_TRUE(process->Running()) << program.Log();
  ASSERT_TRUE(ArmUntilShown(desktop)) << program.Log();
  ASSERT_TRUE(display.Resize(1000, 700));
  ASSERT_TRUE(WaitUntil([&] { return !OverlayShown(desktop); })) << "the overlay for the old screen stays up";
  ChildProcess pattern({VORNEKA_PATTERN_WINDOW}, {"DISPLAY=" + display.Name()});
  ASSERT_TRUE(WaitUntil([&] { return Clear(desktop.PixelAt(990, 690), 990, 690); }));

  desktop.MoveTo(600, 400);
  const auto dimmed = [&] { return Dimmed(desktop.PixelAt(950, 100), 950, 100); };
  for (int attempt = 0; attempt < 4 && !dimmed(); ++attempt) {
    desktop.Tap({XK_Control_L, XK_p});
    WaitUntil(dimmed, std::chrono::milliseconds(3000));
  }
  ASSERT_TRUE(Shows(desktop, 950, 100, [](Pixel p) { return Dimmed(p, 950, 100); },
                    "Ctrl+P dims the grown screen"))
      << program.Log();
  desktop.MoveTo(601, 401);
  desktop.MoveTo(600, 400);
  ASSERT_TRUE(Shows(desktop, 600, 150, Whitish, "the vertical guide line follows the cursor"));
  desktop.Button(1, true);
  // The hint panel (centred, 587 x 293) goes with the press.
  ASSERT_TRUE(Shows(desktop, 212, 350, [](Pixel p) { return Dimmed(p, 212, 350); }, "the press hides the hint"));
  desktop.MoveTo(750, 520);
  desktop.MoveTo(900, 650);
  ASSERT_TRUE(Shows(desktop, 900, 650, Reddish, "the frame's corner reaches the cursor"));
  desktop.Button(1, false);
  // Enter once the selection shows the screen beneath, as the user sees it:
  // the window under the cut-out repaints itself in its own time.
  ASSERT_TRUE(Shows(desktop, 750, 520, [](Pixel p) { return Clear(p, 750, 520); }, "the selection shows the screen"));
  desktop.Tap({XK_Return});
  std::vector<std::filesystem::path> files;
  ASSERT_TRUE(WaitUntil([&] { return (files = program.Screenshots()).size() == 1; })) << program.Log();

  // The inside of the red frame: (601, 401) to (899, 649).
  std::optional<BmpFile> bmp;
  ASSERT_TRUE(WaitUntil([&] { return (bmp = ReadBmp(ReadBytes(files.front()))).has_value(); }));
  ASSERT_EQ(bmp->pixels.Width(), 299);
  ASSERT_EQ(bmp->pixels.Height(), 249);
  int wrong = 0;
  for (int y = 0; y < 249; ++y) {
    for (int x = 0; x < 299; ++x) {
      if (ColourOf(bmp->pixels.At(x, y)) != ColourOf(PatternAt(601 + x, 401 + y))) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels unlike the screen's; the top-left one is " << std::hex
                      << ColourOf(bmp->pixels.At(0, 0)) << ", the bottom-right one " << ColourOf(bmp->pixels.At(298, 248))
                      << ", the screen's " << ColourOf(PatternAt(601, 401)) << " and " << ColourOf(PatternAt(899, 649));
}

// The compositing manager stops while the overlay is up: the overlay goes on
// looking dimmed, the selection shows the screen and Enter saves it.
TEST(RealDesktopTest, CompositorStoppingUnderTheOverlayLeavesAWorkingOverlay) {
  CaptureScene scene(true);
  scene.Program().WriteSettings("[Screenshot]\r\nSaveFormat=2\r\nSaveClipboard=0\r\n");
  std::filesystem::path file;
  ASSERT_NO_THROW({
    scene.Start();
    scene.Arm();
    Desktop& desktop = scene.Screen();
    auto overlay = [&](std::optional<Window> other) {
      return desktop.FindWindow([&](Window w) { return desktop.ClassName(w) == "Vorneka" && (!other || w != *other); });
    };
    const std::optional<Window> composited = overlay(std::nullopt);
    if (!composited) throw StepFailed("no overlay window");
    scene.StopCompositor();
    // The overlay is made again, for a screen without compositing, once the
    // screen no longer shows the compositor's last frame: it dims the
    // pattern once, not the old overlay again (the drag's steps look at the
    // dimmed pattern too).
    if (!WaitUntil([&] { return overlay(composited).has_value(); }))
      throw StepFailed("the overlay is not made again without the compositor");
    scene.WaitFor({1500, 900}, [](Pixel p) { return Dimmed(p, 1500, 900); }, "the new overlay dims the pattern");
    scene.Drag({100, 100}, {300, 200});
    file = scene.Confirm();
  });
  const auto bmp = ReadBmp(ReadBytes(file));
  ASSERT_TRUE(bmp.has_value());
  ASSERT_EQ(bmp->pixels.Width(), 199);
  ASSERT_EQ(bmp->pixels.Height(), 99);
  int wrong = 0;
  for (int y = 0; y < 99; ++y) {
    for (int x = 0; x < 199; ++x) wrong += ColourOf(bmp->pixels.At(x, y)) != ColourOf(PatternAt(101 + x, 101 + y));
  }
  EXPECT_EQ(wrong, 0) << "the top-left pixel is " << std::hex << ColourOf(bmp->pixels.At(0, 0));
}

// Another client holds a grab of plain Esc on the root (so the program
// cannot register Esc, and Esc pressed over the overlay would go to that
// client): Esc still closes the overlay, which holds the keyboard.
TEST(RealDesktopTest, EscClosesTheOverlayWhileAnotherClientGrabsEsc) {
  VirtualDisplay display(640, 480);
  Desktop desktop(display);
  Display* other = desktop.Get();
  XGrabKey(other, XKeysymToKeycode(other, XK_Escape), 0, desktop.Root(), False, GrabModeAsync, GrabModeAsync);
  XSync(other, False);
  ProgramUnderTest program(display);
  auto process = program.StartAndWaitReady(desktop);
  ASSERT_TRUE(process->Running()) << program.Log();
  ASSERT_TRUE(ArmUntilShown(desktop)) << program.Log();
  desktop.Tap({XK_Escape});
  EXPECT_TRUE(WaitUntil([&] { return !OverlayShown(desktop); })) << "Esc went to the other client";
}

// Another client holds the keyboard (an open menu, a screen locker): a
// click on the tray icon brings no overlay that nothing could close; the
// tray says why.
TEST(RealDesktopTest, NoOverlayWhileAnotherClientHoldsTheKeyboard) {
  VirtualDisplay display(640, 480);
  Desktop desktop(display);
  ProgramUnderTest program(display);
  auto process = program.StartAndWaitReady(desktop);
  ASSERT_TRUE(process->Running()) << program.Log();
  TrayScene tray(display, desktop);
  ASSERT_TRUE(tray.WaitForIcon()) << program.Log();
  ASSERT_EQ(XGrabKeyboard(desktop.Get(), desktop.Root(), False, GrabModeAsync, GrabModeAsync, CurrentTime),
            GrabSuccess);
  // Qt's balloon: a window of the program's on the root, wider than the
  // icon (no menu is open).
  const auto balloon = [&] {
    return desktop
        .FindWindow([&](Window w) {
          return tray.Ours(w) && desktop.Parent(w) == desktop.Root() && desktop.Geometry(w).width > 150;
        })
        .has_value();
  };
  // The icon may not take clicks at once after docking.
  for (int attempt = 0; attempt < 4 && !balloon(); ++attempt) {
    tray.ClickIcon();
    WaitUntil(balloon, std::chrono::milliseconds(3000));
  }
  EXPECT_TRUE(balloon()) << program.Log();
  EXPECT_FALSE(OverlayShown(desktop));
  EXPECT_TRUE(process->Running());
}

// A screen 16 bits deep (remote desktops, VNC) or 30 (colour-grading
// monitors): the overlay dims it, shows its frame, and the capture holds the
// screen's own pixels.
class ScreenDepthTest : public ::testing::TestWithParam<int> {};

TEST_P(ScreenDepthTest, CapturesAScreenOfThatDepth) {
  CaptureScene scene(false, {}, GetParam());
  scene.Program().WriteSettings("[Screenshot]\r\nSaveFormat=2\r\nSaveClipboard=0\r\n");
  const Rect inside{301, 201, 299, 249};  // within the frame dragged below
  const Image before = scene.Screen().Grab(inside);
  scene.Start();
  scene.Arm();
  scene.Drag({300, 200}, {600, 450});
  std::optional<BmpFile> bmp;
  const auto file = scene.Confirm();
  ASSERT_TRUE(WaitUntil([&] { return (bmp = ReadBmp(ReadBytes(file))).has_value(); }));
  ASSERT_EQ(bmp->pixels.Width(), inside.width);
  ASSERT_EQ(bmp->pixels.Height(), inside.height);
  int wrong = 0;
  for (int y = 0; y < inside.height; ++y) {
    for (int x = 0; x < inside.width; ++x) {
      if (ColourOf(bmp->pixels.At(x, y)) != ColourOf(before.At(x, y))) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels unlike the screen's; the top-left one is " << std::hex
                      << ColourOf(bmp->pixels.At(0, 0)) << ", the screen's " << ColourOf(before.At(0, 0));
}

INSTANTIATE_TEST_SUITE_P(Depths, ScreenDepthTest, ::testing::Values(16, 30));

}  // namespace
}  // namespace vorneka::e2e
