// The capture from end to end on a virtual display: the real program over
// a window showing the known pattern, driven by XTest as a user would
// (CaptureScene), and checked by decoding the file it wrote and the
// clipboard it filled.
#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "e2e/linux/CaptureScene.h"
#include "e2e/linux/OverlayLooks.h"
#include "e2e/linux/Pattern.h"
#include "e2e/linux/PictureFiles.h"
#include "e2e/linux/Wait.h"
#include "fakes/BmpReader.h"

namespace vorneka::e2e {
namespace {

// Distance from p to the segment a-b.
double DistanceToSegment(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2;
  t = std::fmax(0, std::fmin(1, t));
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

struct CaptureCase {
  const char* name;
  bool compositor;
  const char* settings;
  bool jpeg;
};

void PrintTo(const CaptureCase& c, std::ostream* out) { *out << c.name; }

class CaptureTest : public ::testing::TestWithParam<CaptureCase> {};

// Ctrl+P, drag (100, 100) -> (300, 200), strokes with Shift held, Enter: the
// file holds the 199 x 99 inside of the red frame, the pattern with the
// strokes over it in pure red, and the clipboard holds the same picture.
TEST_P(CaptureTest, DragDrawAndEnterGiveTheFramedRegionWithItsStrokes) {
  const CaptureCase& c = GetParam();
  CaptureScene scene(c.compositor);
  scene.Program().WriteSettings(c.settings);
  std::filesystem::path file;
  ASSERT_NO_THROW({
    scene.Start();
    scene.Arm();
    scene.Drag({100, 100}, {300, 200});
    scene.Draw({300, 200}, {{150, 120}, {250, 180}});
    file = scene.Confirm();
  });
  EXPECT_EQ(file.extension(), c.jpeg ? ".jpg" : ".bmp");

  // The pen drew from where the cursor stood when Shift went down (the
  // release point) through the two points.
  const std::vector<Point> path{{300, 200}, {150, 120}, {250, 180}};
  auto nearStroke = [&](Point screen, double margin) {
    for (std::size_t i = 1; i < path.size(); ++i) {
      if (DistanceToSegment(screen, path[i - 1], path[i]) <= margin) return true;
    }
    return false;
  };
  // What the program composed, exactly: the pattern or pure red.
  auto checkExact = [&](const Image& picture, const char* what) {
    ASSERT_EQ(picture.Width(), 199) << what;
    ASSERT_EQ(picture.Height(), 99) << what;
    int red = 0;
    for (int y = 0; y < 99; ++y) {
      for (int x = 0; x < 199; ++x) {
        const Point screen{101 + x, 101 + y};
        const Pixel p = ColourOf(picture.At(x, y));
        if (p == ColourOf(kRed)) {
          ++red;
          ASSERT_TRUE(nearStroke(screen, 3.5)) << what << ": red away from the strokes at " << x << "," << y;
        } else {
          ASSERT_EQ(p, ColourOf(PatternAt(screen.x, screen.y))) << what << " at " << x << "," << y;
          ASSERT_FALSE(nearStroke(screen, 1.0)) << what << ": no stroke at " << x << "," << y;
        }
      }
    }
    EXPECT_GT(red, 400) << what;
  };

  const auto bytes = ReadBytes(file);
  if (c.jpeg) {
    const auto picture = DecodeJpeg(bytes);
    ASSERT_TRUE(picture.has_value());
    ASSERT_EQ(picture->Width(), 199);
    ASSERT_EQ(picture->Height(), 99);
    // Quality 100 with 4:2:0 sampling: close to the pattern away from the
    // strokes, clearly red on them (the sampling blurs a 4-pixel line's
    // colour, but red stays 90 above green and blue, which the pattern's
    // pixels never are).
    for (int y = 0; y < 99; ++y) {
      for (int x = 0; x < 199; ++x) {
        const Point screen{101 + x, 101 + y};
        const Pixel p = picture->At(x, y);
        if (nearStroke(screen, 1.0)) {
          EXPECT_TRUE(RedOf(p) >= GreenOf(p) + 90 && RedOf(p) >= BlueOf(p) + 90) << x << "," << y << " " << std::hex << p;
        } else if (!nearStroke(screen, 8.0)) {
          const Pixel want = PatternAt(screen.x, screen.y);
          EXPECT_NEAR(RedOf(p), RedOf(want), 12) << x << "," << y;
          EXPECT_NEAR(GreenOf(p), GreenOf(want), 12) << x << "," << y;
          EXPECT_NEAR(BlueOf(p), BlueOf(want), 12) << x << "," << y;
        }
      }
    }
  } else {
    const auto bmp = ReadBmp(bytes);
    ASSERT_TRUE(bmp.has_value());
    checkExact(bmp->pixels, "file");
  }

  const std::string targets = ClipboardTargets(scene.Display().Name());
  EXPECT_NE(targets.find("image/png"), std::string::npos) << targets;
  EXPECT_NE(targets.find("image/bmp"), std::string::npos) << targets;
  for (const char* target : {"image/png", "image/bmp"}) {
    const auto offered = DecodeWithQt(ClipboardBytes(scene.Display().Name(), target));
    ASSERT_TRUE(offered.has_value()) << target;
    checkExact(*offered, target);
  }
  // Enter and Esc are given back once the capture is over.
  EXPECT_FALSE(scene.Screen().KeyGrabbedElsewhere(XK_Return, 0));
  EXPECT_FALSE(scene.Screen().KeyGrabbedElsewhere(XK_Escape, 0));
  // No request of the program's failed on the way.
  EXPECT_EQ(scene.Program().Log().find("X error"), std::string::npos) << scene.Program().Log();
}

INSTANTIATE_TEST_SUITE_P(
    Compositing, CaptureTest,
    ::testing::Values(CaptureCase{"BmpWithoutCompositor", false, "[Screenshot]\r\nSaveFormat=2\r\n", false},
                      CaptureCase{"BmpWithXcompmgr", true, "[Screenshot]\r\nSaveFormat=2\r\n", false},
                      CaptureCase{"JpegWithXcompmgr", true, "", true}),
    [](const ::testing::TestParamInfo<CaptureCase>& info) { return std::string(info.param.name); });

// A drag from corner to corner of the screen captures exactly the screen:
// the frame stands outside it on every side.
TEST(CaptureEdges, CornerToCornerDragCapturesTheWholeScreen) {
  CaptureScene scene(false);
  scene.Program().WriteSettings("[Screenshot]\r\nSaveFormat=2\r\nSaveClipboard=0\r\n");
  const int w = scene.Display().Width(), h = scene.Display().Height();
  std::filesystem::path file;
  ASSERT_NO_THROW({
    scene.Start();
    scene.Arm();
    scene.Drag({0, 0}, {w - 1, h - 1});
    file = scene.Confirm();
  });

  const auto bmp = ReadBmp(ReadBytes(file));
  ASSERT_TRUE(bmp.has_value());
  ASSERT_EQ(bmp->pixels.Width(), w);
  ASSERT_EQ(bmp->pixels.Height(), h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) ASSERT_EQ(ColourOf(bmp->pixels.At(x, y)), ColourOf(PatternAt(x, y))) << x << "," << y;
  }
}

// Esc before any selection: the overlay goes, Esc and Enter are free for
// other programs again, nothing is written; the next Ctrl+P arms afresh.
TEST(CaptureCancel, EscBeforeASelectionHidesTheOverlayAndWritesNothing) {
  CaptureScene scene(false);
  Desktop& desktop = scene.Screen();
  const Point open{1500, 900};
  auto clear = [&](Pixel p) { return Clear(p, open.x, open.y); };
  ASSERT_NO_THROW({
    scene.Start();
    scene.Arm();
  });
  EXPECT_TRUE(desktop.KeyGrabbedElsewhere(XK_Escape, 0));
  desktop.Tap({XK_Escape});
  ASSERT_NO_THROW(scene.WaitFor(open, clear, "Esc closes the overlay"));
  EXPECT_TRUE(WaitUntil([&] { return !desktop.KeyGrabbedElsewhere(XK_Escape, 0); }));
  EXPECT_FALSE(desktop.KeyGrabbedElsewhere(XK_Return, 0));
  EXPECT_TRUE(scene.Program().Screenshots().empty());

  ASSERT_NO_THROW(scene.Arm());
  desktop.Tap({XK_Escape});
  ASSERT_NO_THROW(scene.WaitFor(open, clear, "Esc closes the overlay again"));
}

// A capture whose file cannot be written ends in an error box captioned
// with the application title (the executable's name); the overlay closes
// all the same and the program runs on.
TEST(CaptureErrors, UnwritableFolderShowsTheErrorBoxAndTheProgramRunsOn) {
  CaptureScene scene(false);
  const std::filesystem::path missing = scene.Program().Folder() / "missing";
  scene.Program().WriteSettings("[Screenshot]\r\nSaveClipboard=0\r\nSavePath=" + missing.string() + "/\r\n");
  Desktop& desktop = scene.Screen();
  ChildProcess* program = nullptr;
  ASSERT_NO_THROW({
    program = &scene.Start();
    scene.Arm();
    scene.Drag({100, 100}, {300, 200});
  });
  desktop.Tap({XK_Return});
  std::optional<Window> box;
  ASSERT_TRUE(WaitUntil([&] {
    box = desktop.FindMessageBox(program->Pid(), "vorneka");
    return box.has_value();
  })) << scene.Program().Log();
  ASSERT_NO_THROW(scene.WaitFor({1500, 900}, [](Pixel p) { return Clear(p, 1500, 900); }, "the overlay closes"));
  EXPECT_TRUE(program->Running());
  EXPECT_TRUE(scene.Program().Screenshots().empty());
  EXPECT_FALSE(std::filesystem::exists(missing));

  EXPECT_TRUE(desktop.Dismiss(*box));
  EXPECT_TRUE(program->Running());
}

}  // namespace
}  // namespace vorneka::e2e
