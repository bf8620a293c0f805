// The capture from end to end on a virtual display: the real program over
// a window showing the known pattern, driven by XTest as a user would, and
// checked by decoding the file it wrote and the clipboard it filled. Each
// step waits until the screen shows that the program handled the step
// before, because the program reads the cursor when it handles an event,
// not when the event was made.
#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "e2e/linux/ChildProcess.h"
#include "e2e/linux/Desktop.h"
#include "e2e/linux/OverlayLooks.h"
#include "e2e/linux/Pattern.h"
#include "e2e/linux/PictureFiles.h"
#include "e2e/linux/ProgramUnderTest.h"
#include "e2e/linux/Wait.h"
#include "fakes/BmpReader.h"

namespace vorneka::e2e {
namespace {

// A point of the hint picture's dark panel, away from its text: the panel
// (587 x 293) is centred, so on 1920 x 1080 it spans (666, 393)-(1253, 686).
constexpr Point kHintPanel{672, 540};
// A point no line, read-out, hint or selection of these tests covers.
constexpr Point kOpenScreen{1500, 900};

// Distance from p to the segment a-b.
double DistanceToSegment(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2;
  t = std::fmax(0, std::fmin(1, t));
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The program, the pattern under it and, when asked, a compositing manager,
// on a display of their own.
class Scene {
 public:
  explicit Scene(bool compositor)
      : desktop_(display_), pattern_({VORNEKA_PATTERN_WINDOW}, {"DISPLAY=" + display_.Name()}), program_(display_) {
    const bool patternShown =
        WaitUntil([&] { return Clear(desktop_.PixelAt(7, 9), 7, 9) && Clear(desktop_.PixelAt(1900, 1000), 1900, 1000); });
    if (!patternShown) throw std::runtime_error("the pattern window did not appear");
    if (compositor) {
      compositor_.emplace(std::vector<std::string>{"xcompmgr"}, std::vector<std::string>{"DISPLAY=" + display_.Name()});
      const Atom owner = XInternAtom(desktop_.Get(), "_NET_WM_CM_S0", False);
      if (!WaitUntil([&] { return XGetSelectionOwner(desktop_.Get(), owner) != None; })) {
        throw std::runtime_error("xcompmgr did not start");
      }
    }
  }

  VirtualDisplay& Display() { return display_; }
  Desktop& Screen() { return desktop_; }
  ProgramUnderTest& Program() { return program_; }

  // True once the pixel at `at` has the look; otherwise a failure message
  // says what it showed instead.
  ::testing::AssertionResult WaitFor(Point at, const std::function<bool(Pixel)>& look) {
    Pixel seen = 0;
    if (WaitUntil([&] { return look(seen = desktop_.PixelAt(at.x, at.y)); })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << at.x << ", " << at.y << ") stayed " << std::hex << seen
                                         << "\n" << program_.Log();
  }
  ::testing::AssertionResult WaitDimmed(Point at) {
    return WaitFor(at, [at](Pixel p) { return Dimmed(p, at.x, at.y); });
  }
  ::testing::AssertionResult WaitClear(Point at) {
    return WaitFor(at, [at](Pixel p) { return Clear(p, at.x, at.y); });
  }

  // Ctrl+P, and the overlay is up (its opacity past the first fade steps).
  void Arm() {
    desktop_.Tap({XK_Control_L, XK_p});
    ASSERT_TRUE(WaitDimmed(kOpenScreen));
  }

  // Presses at from, moves through to and releases; each step once the
  // program has shown it handled the one before. The guide lines must be on
  // (the default): they show where the program saw the cursor.
  void Drag(Point from, Point to) {
    desktop_.MoveTo(from.x, from.y);
    // The vertical guide line has followed the cursor.
    ASSERT_TRUE(WaitFor({from.x, 1000}, Whitish));
    ASSERT_FALSE(Dimmed(desktop_.PixelAt(kHintPanel.x, kHintPanel.y), kHintPanel.x, kHintPanel.y))
        << "the hint picture should cover its panel";
    desktop_.Button(1, true);
    // The press hid the hint picture.
    ASSERT_TRUE(WaitDimmed(kHintPanel));
    desktop_.MoveTo((from.x + to.x) / 2, (from.y + to.y) / 2);
    desktop_.MoveTo(to.x, to.y);
    // The frame's right edge reaches the cursor's column.
    ASSERT_TRUE(WaitFor({to.x, std::min(to.y, display_.Height() - 2)}, Reddish));
    // The read-out of the row sits at the left edge, its box's bottom 5
    // pixels above the cursor's row; a point of its black margin (blue 60
    // in the pattern: about 25 under the black box, 60 or more without it):
    const Point readout{7, to.y - 24};
    ASSERT_LT(BlueOf(desktop_.PixelAt(readout.x, readout.y)), 40) << "the read-out box should be there";
    desktop_.Button(1, false);
    // The release fixed the selection: the read-outs are gone.
    ASSERT_TRUE(WaitFor(readout, [](Pixel p) { return BlueOf(p) >= 55; }));
  }

  // Holds Shift while the cursor visits the points; each point turns red
  // once the pen's tick has drawn to it. The pen starts where the last tick
  // without Shift saw the cursor, so first Ctrl is held until the eraser's
  // marker shows around the cursor (the ticks run and have seen it there).
  void Draw(Point cursor, const std::vector<Point>& points) {
    const Point marker{cursor.x - 12, cursor.y - 5};  // the white square's left side
    desktop_.Key(XK_Control_L, true);
    ASSERT_TRUE(WaitFor(marker, Whitish));
    desktop_.Key(XK_Control_L, false);
    ASSERT_TRUE(WaitFor(marker, [](Pixel p) { return !Whitish(p); }));
    desktop_.Key(XK_Shift_L, true);
    for (const Point p : points) {
      desktop_.MoveTo(p.x, p.y);
      ASSERT_TRUE(WaitFor(p, Reddish));
    }
    desktop_.Key(XK_Shift_L, false);
  }

  // Enter, and the file is written and the overlay gone.
  std::filesystem::path Confirm() {
    desktop_.Tap({XK_Return});
    std::filesystem::path file;
    const bool written = WaitUntil([&] {
      const auto files = program_.Screenshots();
      if (files.size() == 1) file = files.front();
      return !file.empty();
    });
    EXPECT_TRUE(written);
    EXPECT_TRUE(WaitClear(kOpenScreen)) << "the overlay did not close";
    return file;
  }

 private:
  VirtualDisplay display_;
  Desktop desktop_;
  ChildProcess pattern_;
  ProgramUnderTest program_;
  std::optional<ChildProcess> compositor_;
};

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
  Scene scene(c.compositor);
  scene.Program().WriteSettings(c.settings);
  const auto program = scene.Program().StartAndWaitReady(scene.Screen());
  ASSERT_TRUE(program->Running()) << scene.Program().Log();

  ASSERT_NO_FATAL_FAILURE(scene.Arm());
  ASSERT_NO_FATAL_FAILURE(scene.Drag({100, 100}, {300, 200}));
  ASSERT_NO_FATAL_FAILURE(scene.Draw({300, 200}, {{150, 120}, {250, 180}}));
  const std::filesystem::path file = scene.Confirm();
  ASSERT_FALSE(file.empty());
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
  Scene scene(false);
  scene.Program().WriteSettings("[Screenshot]\r\nSaveFormat=2\r\nSaveClipboard=0\r\n");
  const auto program = scene.Program().StartAndWaitReady(scene.Screen());
  ASSERT_TRUE(program->Running()) << scene.Program().Log();
  const int w = scene.Display().Width(), h = scene.Display().Height();

  ASSERT_NO_FATAL_FAILURE(scene.Arm());
  ASSERT_NO_FATAL_FAILURE(scene.Drag({0, 0}, {w - 1, h - 1}));
  const std::filesystem::path file = scene.Confirm();
  ASSERT_FALSE(file.empty());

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
  Scene scene(false);
  const auto program = scene.Program().StartAndWaitReady(scene.Screen());
  ASSERT_TRUE(program->Running()) << scene.Program().Log();
  Desktop& desktop = scene.Screen();

  ASSERT_NO_FATAL_FAILURE(scene.Arm());
  EXPECT_TRUE(desktop.KeyGrabbedElsewhere(XK_Escape, 0));
  desktop.Tap({XK_Escape});
  EXPECT_TRUE(scene.WaitClear(kOpenScreen));
  EXPECT_TRUE(WaitUntil([&] { return !desktop.KeyGrabbedElsewhere(XK_Escape, 0); }));
  EXPECT_FALSE(desktop.KeyGrabbedElsewhere(XK_Return, 0));
  EXPECT_TRUE(scene.Program().Screenshots().empty());

  ASSERT_NO_FATAL_FAILURE(scene.Arm());
  desktop.Tap({XK_Escape});
  EXPECT_TRUE(scene.WaitClear(kOpenScreen));
}

}  // namespace
}  // namespace vorneka::e2e
