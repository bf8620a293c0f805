// "Снимать на всех мониторах" on a headless sway with two outputs of
// different scales: the first (1920 x 1080 at scale 1) and right of it a
// smaller one at scale 2 (2560 x 1440 physical, 1280 x 720 logical), each
// with a pattern of its own. One program session serves the setting off
// and on (the program is started again between them).
#include <gtest/gtest.h>

#include <cstdlib>

#include "e2e/linux/OverlayLooks.h"
#include "e2e/linux/Pattern.h"
#include "e2e/linux/PictureFiles.h"
#include "e2e/linux/Wait.h"
#include "e2e/wayland/WaylandScene.h"
#ifdef VORNEKA_STAND_IN_PORTAL
#include "e2e/wayland/StandIns.h"
#endif
#include "fakes/BmpReader.h"
#include "fakes/ScratchFolder.h"

namespace vorneka::e2e {
namespace {

const std::string kSettings = "[Screenshot]\r\nSaveFormat=2\r\nSaveClipboard=0\r\n";
constexpr int kSecondWidth = 2560, kSecondHeight = 1440, kSecondScale = 2;  // physical pixels

// The pattern's band right of the first output, in the second's physical
// pixels.
Image SecondWallpaper() {
  Image picture(kSecondWidth, kSecondHeight);
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) picture.At(x, y) = PatternAt(SwaySession::kWidth + x, y);
  }
  return picture;
}

// under seen through the grey overlay.
bool DimmedOver(Pixel shown, Pixel under) {
  return std::abs(RedOf(shown) - Over(171, RedOf(under))) <= 3 &&
         std::abs(GreenOf(shown) - Over(171, GreenOf(under))) <= 3 &&
         std::abs(BlueOf(shown) - Over(171, BlueOf(under))) <= 3;
}

// How many pixels of area differ between the two pictures.
int Differing(const Image& a, const Image& b, const Rect& area) {
  int count = 0;
  for (int y = area.top; y < area.Bottom(); ++y) {
    for (int x = area.left; x < area.Right(); ++x) count += ColourOf(a.At(x, y)) != ColourOf(b.At(x, y)) ? 1 : 0;
  }
  return count;
}

// The picture in file is expected's area, pixel for pixel (each channel
// within tolerance).
void ExpectPictureIn(const std::filesystem::path& file, const Image& expected, const Rect& area, int tolerance = 0) {
  const auto bmp = ReadBmp(ReadBytes(file));
  ASSERT_TRUE(bmp.has_value());
  ASSERT_EQ(bmp->pixels.Width(), area.width);
  ASSERT_EQ(bmp->pixels.Height(), area.height);
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      const Pixel got = bmp->pixels.At(x, y), want = expected.At(area.left + x, area.top + y);
      ASSERT_TRUE(std::abs(RedOf(got) - RedOf(want)) <= tolerance &&
                  std::abs(GreenOf(got) - GreenOf(want)) <= tolerance &&
                  std::abs(BlueOf(got) - BlueOf(want)) <= tolerance)
          << "at " << x << "," << y << ": " << std::hex << ColourOf(got) << " for " << ColourOf(want);
    }
  }
}

// Off: the focused first output is dimmed and the second keeps its pixels.
// On: both are dimmed; a drag on the second gives its physical pixels
// exactly, one from the first onto the second stops at the first's edge;
// an output added, or one changing its scale, while the overlay is up
// closes it.
TEST(WaylandAllOutputs, EachOutputIsDimmedAndCapturedInItsOwnPixels) {
  WaylandScene scene(1, kSettings + "AllMonitors=0\r\n");
  SwaySession& session = scene.Session();
  const Point at{SwaySession::kWidth, 0};  // the second's top left, logical
  const Point layout{SwaySession::kWidth + kSecondWidth / kSecondScale, SwaySession::kHeight};
  const Image wallpaper = SecondWallpaper();
  std::string second;
  Image before;
  std::filesystem::path onSecond, acrossTheEdge;
  ASSERT_NO_THROW({
    scene.Start();
    second = session.AddOutput(at, kSecondWidth, kSecondHeight, kBlack, kSecondScale, &wallpaper);
    session.Run({"swaymsg", "focus", "output", "HEADLESS-1"});
    session.MoveTo(960, 540);
    // Once the cursor's picture has left it.
    ASSERT_TRUE(WaitUntil([&] {
      before = session.OutputScreen(second);
      const Pixel seen = before.At(kSecondWidth / 2, kSecondHeight / 2);
      const Pixel shown = wallpaper.At(kSecondWidth / 2, kSecondHeight / 2);
      return std::abs(RedOf(seen) - RedOf(shown)) <= 2 && std::abs(GreenOf(seen) - GreenOf(shown)) <= 2;
    }));

    scene.Arm();
    EXPECT_EQ(Differing(session.OutputScreen(second), before, {0, 0, kSecondWidth, kSecondHeight}), 0)
        << "the second output stays untouched with the setting off";
    session.Type({"-k", "Escape"});
    scene.WaitFor(kOpenScreen, [](Pixel p, Point where) { return Clear(p, where.x, where.y); },
                  "Esc closes the overlay");

    // The setting on: the program started again with it.
    scene.Process().Terminate();
    // Its channel, if left, would be taken for the new copy's.
    std::filesystem::remove(session.Runtime() / "VornekaInstanceLock.socket");
    ScratchFolder::Put(scene.Folder() / "Settings.ini", kSettings + "AllMonitors=1\r\n");
    SwaySession::GiveToTestUser(scene.Folder() / "Settings.ini");
    scene.Start();
    scene.Arm();
    // Logical (at.x + 1000, 600) is the second's physical (2000, 1200).
    scene.WaitFor({at.x + 1000, 600}, [&](Pixel p, Point) { return DimmedOver(p, before.At(2000, 1200)); },
                  "the second output is dimmed too");

    // A drag on the second: (100, 100) -> (300, 200) logical there.
    session.MoveTo(at.x + 100, 100);
    scene.WaitFor({at.x + 100, 600}, [](Pixel p, Point) { return Whitish(p); },
                  "the guide line follows the cursor onto the second output");
    session.Button(true);
    session.Glide(at.x + 200, 150, layout);
    session.Glide(at.x + 300, 200, layout);
    scene.WaitFor({at.x + 300, 150}, [](Pixel p, Point) { return Reddish(p); }, "the frame reaches the cursor");
    // The height read-out's black box, left of its text, at the second's
    // scale: 21 x 2 physical pixels high, 5 x 2 above the line, 5 x 2 from
    // the edge (see WaylandScene::Drag).
    scene.WaitFor({at.x + 7, 176}, [](Pixel p, Point) { return BlueOf(p) < 55; },
                  "the height read-out at the second output's scale");
    session.Button(false);
    onSecond = scene.Confirm();
    std::filesystem::rename(onSecond, scene.Folder() / "on-second.bmp");
    onSecond = scene.Folder() / "on-second.bmp";

    // From the first across its right edge onto the second.
    scene.Arm();
    session.MoveTo(1700, 500);
    scene.WaitFor({1700, 1000}, [](Pixel p, Point) { return Whitish(p); }, "the guide line follows the cursor");
    session.Button(true);
    session.Glide(1900, 550, layout);
    session.Glide(at.x + 200, 600, layout);
    scene.WaitFor({1919, 550}, [](Pixel p, Point) { return Reddish(p); }, "the frame stops at the first's edge");
    session.Button(false);
    acrossTheEdge = scene.Confirm();
    std::filesystem::rename(acrossTheEdge, scene.Folder() / "across-the-edge.bmp");
    acrossTheEdge = scene.Folder() / "across-the-edge.bmp";

    // An output added while the overlay is up.
    scene.Arm();
    session.Run({"swaymsg", "create_output"});
    scene.WaitFor(kOpenScreen, [](Pixel p, Point where) { return Clear(p, where.x, where.y); },
                  "a new output closes the overlay");
    // And one that changes its scale (headless sway cannot take an output
    // away: disabling one fails to commit).
    scene.Arm();
    session.Run({"swaymsg", "output", "HEADLESS-3", "scale", "2"});
    scene.WaitFor(kOpenScreen, [](Pixel p, Point where) { return Clear(p, where.x, where.y); },
                  "an output changing its scale closes the overlay");
  });
  // The second's physical pixels inside the frame: (201, 201) to (599, 399).
  ExpectPictureIn(onSecond, before, {201, 201, 399, 199});
  Image first(SwaySession::kWidth, SwaySession::kHeight);
  for (int y = 0; y < first.Height(); ++y) {
    for (int x = 0; x < first.Width(); ++x) first.At(x, y) = PatternAt(x, y);
  }
  ExpectPictureIn(acrossTheEdge, first, {1701, 501, 219, 99});
}

#ifdef VORNEKA_STAND_IN_PORTAL
// The portal path forced, over both outputs: one full-screen window per
// output, each dimming its own part of the desktop's picture (the stand-in
// portal's grim takes the whole layout at the highest scale, 2), cut in
// that output's pixels: the first's every second picture pixel, the
// second's one to one. A drag on each gives its own pixels: the second's
// exactly, the first's within one step of the pattern's ramps: grim
// scales that output up with filtering, blending each pixel with a
// neighbour, so its own pixels are not in the picture exactly (a cut two
// or more pixels off, or read one to one from the picture, is caught).
TEST(WaylandAllOutputs, PortalPathHasAWindowOnEveryOutput) {
  WaylandScene scene(1, kSettings + "AllMonitors=1\r\n");
  scene.AddEnvironment("VORNEKA_WAYLAND_CAPTURE=portal");
  SwaySession& session = scene.Session();
  const auto portal = StartPortal(session);
  const Point at{SwaySession::kWidth, 0};
  const Point layout{SwaySession::kWidth + kSecondWidth / kSecondScale, SwaySession::kHeight};
  const Image wallpaper = SecondWallpaper();
  Image before;
  std::filesystem::path onFirst, onSecond;
  ASSERT_NO_THROW({
    // Both outputs are there before the program starts: it learns of them
    // at its start, so the arming below cannot come before it has heard of
    // the second (an output coming while the overlay is up closes it).
    const std::string second = session.AddOutput(at, kSecondWidth, kSecondHeight, kBlack, kSecondScale, &wallpaper);
    session.Run({"swaymsg", "focus", "output", "HEADLESS-1"});
    // The headless compositor draws the cursor into the portal's picture:
    // it waits where no check looks.
    session.MoveTo(1900, 20);
    ASSERT_TRUE(WaitUntil([&] {
      before = session.OutputScreen(second);
      const Pixel seen = before.At(kSecondWidth / 2, kSecondHeight / 2);
      const Pixel shown = wallpaper.At(kSecondWidth / 2, kSecondHeight / 2);
      return std::abs(RedOf(seen) - RedOf(shown)) <= 2 && std::abs(GreenOf(seen) - GreenOf(shown)) <= 2;
    }));
    scene.Start();

    scene.Arm();  // the first output's pattern dimmed in its own pixels
    scene.WaitFor({at.x + 1000, 600}, [&](Pixel p, Point) { return DimmedOver(p, before.At(2000, 1200)); },
                  "the second output is dimmed too");
    scene.Drag({100, 100}, {300, 200}, layout);
    onFirst = scene.Confirm();
    std::filesystem::rename(onFirst, scene.Folder() / "on-first.bmp");
    onFirst = scene.Folder() / "on-first.bmp";

    session.MoveTo(1900, 20);
    scene.Arm();
    session.MoveTo(at.x + 100, 100);
    scene.WaitFor({at.x + 100, 600}, [](Pixel p, Point) { return Whitish(p); },
                  "the guide line follows the cursor onto the second output");
    session.Button(true);
    session.Glide(at.x + 200, 150, layout);
    session.Glide(at.x + 300, 200, layout);
    scene.WaitFor({at.x + 300, 150}, [](Pixel p, Point) { return Reddish(p); }, "the frame reaches the cursor");
    session.Button(false);
    onSecond = scene.Confirm();
  });
  Image first(SwaySession::kWidth, SwaySession::kHeight);
  for (int y = 0; y < first.Height(); ++y) {
    for (int x = 0; x < first.Width(); ++x) first.At(x, y) = PatternAt(x, y);
  }
  ExpectPictureIn(onFirst, first, {101, 101, 199, 99}, 1);
  ExpectPictureIn(onSecond, before, {201, 201, 399, 199});
}
#endif

}  // namespace
}  // namespace vorneka::e2e
