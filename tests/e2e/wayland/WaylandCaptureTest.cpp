// The capture from end to end on a headless sway: the real program as a
// native Wayland client over the known pattern (WaylandScene), checked by
// decoding the file it wrote and the clipboard it offers, as on X11.
#include <gtest/gtest.h>

#include "e2e/linux/CaptureChecks.h"
#include "e2e/linux/OverlayLooks.h"
#include "e2e/linux/Pattern.h"
#include "e2e/linux/PictureFiles.h"
#include "e2e/linux/Wait.h"
#include "e2e/wayland/WaylandScene.h"
#include "fakes/BmpReader.h"

namespace vorneka::e2e {
namespace {

const std::string kBmp = "[Screenshot]\r\nSaveFormat=2\r\n";

struct CaptureCase {
  const char* name;
  int scale;
  bool jpeg;
  bool binding;  // armed by sway's key binding rather than the command
};

void PrintTo(const CaptureCase& c, std::ostream* out) { *out << c.name; }

class WaylandCapture : public ::testing::TestWithParam<CaptureCase> {};

// Armed, drag (100, 100) -> (300, 200) in physical pixels, strokes with
// Shift held, Enter: the file holds the 199 x 99 inside of the red frame,
// the pattern with the strokes in pure red, and the clipboard (wl-paste)
// the same picture. At scale 2 that drag is 100 x 50 on the cursor's
// logical grid, and the picture keeps the output's physical pixels.
TEST_P(WaylandCapture, DragDrawAndEnterGiveTheFramedRegionWithItsStrokes) {
  const CaptureCase& c = GetParam();
  WaylandScene scene(c.scale, c.jpeg ? "" : kBmp,
                     c.binding ? std::vector<std::string>{"bindsym Ctrl+p exec {program} --capture"}
                               : std::vector<std::string>{});
  std::filesystem::path file;
  ASSERT_NO_THROW({
    scene.Start();
    if (c.binding) {
      scene.Session().Type({"-M", "ctrl", "p", "-m", "ctrl"});
      scene.WaitDimmed();
    } else {
      scene.Arm();
    }
    scene.Drag({100, 100}, {300, 200});
    scene.Draw({300, 200}, kStrokePoints);
    file = scene.Confirm();
  });
  EXPECT_EQ(file.extension(), c.jpeg ? ".jpg" : ".bmp");

  ExpectCaptureFile(file, c.jpeg);

  // Offered on the clipboard after the overlay has gone.
  const std::string types = scene.Session().Output("wl-paste --list-types");
  EXPECT_NE(types.find("image/png"), std::string::npos) << types;
  EXPECT_NE(types.find("image/bmp"), std::string::npos) << types;
  for (const char* type : {"image/png", "image/bmp"}) {
    const std::string offered = scene.Session().Output(std::string("wl-paste --no-newline -t ") + type);
    const auto picture = DecodeWithQt({offered.begin(), offered.end()});
    ASSERT_TRUE(picture.has_value()) << type << "\n" << scene.Log();
    ExpectExactCapture(*picture, type);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sway, WaylandCapture,
    ::testing::Values(CaptureCase{"BmpArmedByTheCommand", 1, false, false},
                      CaptureCase{"JpegArmedBySwaysKeyBinding", 1, true, true},
                      CaptureCase{"BmpAtScale2", 2, false, false}),
    [](const ::testing::TestParamInfo<CaptureCase>& info) { return std::string(info.param.name); });

// A drag from corner to corner captures exactly the whole output.
TEST(WaylandCaptureEdges, CornerToCornerDragCapturesTheWholeOutput) {
  WaylandScene scene(1, kBmp + "SaveClipboard=0\r\n");
  std::filesystem::path file;
  ASSERT_NO_THROW({
    scene.Start();
    scene.Arm();
    scene.Drag({0, 0}, {SwaySession::kWidth - 1, SwaySession::kHeight - 1});
    file = scene.Confirm();
  });
  const auto bmp = ReadBmp(ReadBytes(file));
  ASSERT_TRUE(bmp.has_value());
  ASSERT_EQ(bmp->pixels.Width(), SwaySession::kWidth);
  ASSERT_EQ(bmp->pixels.Height(), SwaySession::kHeight);
  for (int y = 0; y < SwaySession::kHeight; ++y) {
    for (int x = 0; x < SwaySession::kWidth; ++x) {
      ASSERT_EQ(ColourOf(bmp->pixels.At(x, y)), ColourOf(PatternAt(x, y))) << x << "," << y;
    }
  }
}

// Esc before a selection: the overlay goes, nothing is written, and the
// next command arms afresh.
TEST(WaylandCaptureCancel, EscHidesTheOverlayAndWritesNothing) {
  WaylandScene scene(1, kBmp);
  ASSERT_NO_THROW({
    scene.Start();
    scene.Arm();
    scene.Session().Type({"-k", "Escape"});
    scene.WaitFor(kOpenScreen, [](Pixel p, Point at) { return Clear(p, at.x, at.y); }, "Esc closes the overlay");
    scene.Arm();
  });
  EXPECT_TRUE(scene.Screenshots().empty());
}

// The wallpaper changed while the overlay is up shows through the
// selection at once, and the file holds the new picture.
TEST(WaylandCaptureLive, WallpaperChangedUnderTheOverlayIsCaptured) {
  WaylandScene scene(1, kBmp + "SaveClipboard=0\r\n");
  Pixel (*second)(int, int) = [](int x, int y) { return Rgb(60, std::uint8_t(20 + Ramp(x)), std::uint8_t(20 + Ramp(y))); };
  Image picture(SwaySession::kWidth, SwaySession::kHeight);
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) picture.At(x, y) = second(x, y);
  }
  std::filesystem::path file;
  ASSERT_NO_THROW({
    scene.Start();
    scene.Arm();
    scene.Drag({100, 100}, {300, 200});
    scene.Session().Wallpaper(picture, {200, 150});
    file = scene.Confirm(second);
  });
  const auto bmp = ReadBmp(ReadBytes(file));
  ASSERT_TRUE(bmp.has_value());
  ASSERT_EQ(bmp->pixels.Width(), 199);
  for (int y = 0; y < 99; ++y) {
    for (int x = 0; x < 199; ++x) ASSERT_EQ(ColourOf(bmp->pixels.At(x, y)), ColourOf(second(101 + x, 101 + y)));
  }
}

// With a second output beside the first (smaller, another wallpaper) and
// focused, the overlay lands there alone: the first output stays clear,
// and the capture holds the second output's pixels in its own coordinates.
TEST(WaylandOutputs, CaptureOnTheFocusedSecondOutputHoldsItsPixels) {
  WaylandScene scene(1, kBmp);
  const Pixel colour = Rgb(32, 96, 200);
  const Point at{SwaySession::kWidth, 0};
  const Point layout{SwaySession::kWidth + 1280, SwaySession::kHeight};
  std::filesystem::path file;
  ASSERT_NO_THROW({
    scene.Start();
    scene.Session().AddOutput(at, 1280, 720, colour);
    ASSERT_EQ(scene.StartProgram({"--capture"})->WaitForExit(kTimeout), 0) << scene.Log();
    scene.WaitFor({at.x + 1000, 600}, [&](Pixel p, Point) { return ColourOf(p) != ColourOf(colour); },
                  "the overlay dims the second output");
    SwaySession& session = scene.Session();
    session.MoveTo(at.x + 100, 100);
    scene.WaitFor({at.x + 100, 600}, [](Pixel p, Point) { return Whitish(p); }, "the guide line follows the cursor");
    session.Button(true);
    session.Glide(at.x + 300, 200, layout);
    // The translucent frame over this blue: red well above the rest.
    const auto frameRed = [](Pixel p, Point) { return RedOf(p) >= 145 && RedOf(p) > BlueOf(p) + 60; };
    scene.WaitFor({at.x + 300, 150}, frameRed, "the frame reaches the cursor");
    session.Button(false);
    EXPECT_EQ(ColourOf(session.PixelAt(kOpenScreen.x, kOpenScreen.y)),
              ColourOf(PatternAt(kOpenScreen.x, kOpenScreen.y)));
    file = scene.Confirm();
  });
  const auto bmp = ReadBmp(ReadBytes(file));
  ASSERT_TRUE(bmp.has_value());
  ASSERT_EQ(bmp->pixels.Width(), 199);
  ASSERT_EQ(bmp->pixels.Height(), 99);
  for (int y = 0; y < 99; ++y) {
    for (int x = 0; x < 199; ++x) ASSERT_EQ(ColourOf(bmp->pixels.At(x, y)), ColourOf(colour)) << x << ", " << y;
  }
}

// A second plain start shows the warning captioned "Ворнека" as a window
// of the session, and ends with 0 once it is dismissed.
TEST(WaylandSingleInstance, SecondCopyWarnsAndEndsWithZero) {
  WaylandScene scene(1, kBmp);
  ASSERT_NO_THROW(scene.Start());
  const auto second = scene.StartProgram();
  ASSERT_TRUE(WaitUntil([&] {
    return scene.Session().Output("swaymsg -t get_tree").find("\"Ворнека\"") != std::string::npos;
  })) << scene.Log();
  // The box is listed before it has the keyboard; Return typed meanwhile
  // reaches nobody, so it is typed again until the copy ends.
  std::optional<int> status;
  for (int attempt = 0; attempt < 5 && !status; ++attempt) {
    scene.Session().Type({"-k", "Return"});
    status = second->WaitForExit(std::chrono::milliseconds(3000));
  }
  EXPECT_EQ(status, 0) << scene.Log();
  EXPECT_TRUE(scene.Screenshots().empty());
}

}  // namespace
}  // namespace vorneka::e2e
