// The capture from end to end on a virtual display: the real program over
// a window showing the known pattern, driven by XTest as a user would
// (CaptureScene), and checked by decoding the file it wrote and the
// clipboard it filled.
#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/DisplayScale.h"
#include "e2e/linux/CaptureChecks.h"
#include "e2e/linux/CaptureScene.h"
#include "e2e/linux/OverlayLooks.h"
#include "e2e/linux/Pattern.h"
#include "e2e/linux/PictureFiles.h"
#include "e2e/linux/Wait.h"
#include "fakes/BmpReader.h"
#include "fakes/ScratchFolder.h"

namespace vorneka::e2e {
namespace {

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
    scene.Draw({300, 200}, kStrokePoints);
    file = scene.Confirm();
  });
  EXPECT_EQ(file.extension(), c.jpeg ? ".jpg" : ".bmp");

  ExpectCaptureFile(file, c.jpeg);

  const std::string targets = ClipboardTargets(scene.Display().Name());
  EXPECT_NE(targets.find("image/png"), std::string::npos) << targets;
  EXPECT_NE(targets.find("image/bmp"), std::string::npos) << targets;
  for (const char* target : {"image/png", "image/bmp"}) {
    const auto offered = DecodeWithQt(ClipboardBytes(scene.Display().Name(), target));
    ASSERT_TRUE(offered.has_value()) << target;
    ExpectExactCapture(*offered, target);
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

// The display's scale as an X desktop states it (Xft.dpi in the root
// window's resources, which Qt reads at start): the overlay's read-outs
// and hint are drawn at it, the rest stays in the screen's pixels. With the
// cursor at (300, 250): the row's read-out box at the left edge, above the
// line, its left edge, top and bottom where the scale puts them; the hint
// centred at its scaled width.
class CaptureScale : public ::testing::TestWithParam<int> {};

TEST_P(CaptureScale, ReadoutAndHintFollowXftDpi) {
  const int dpi = GetParam();
  const auto S = [dpi](int length) { return ScaledLength(length, dpi); };
  CaptureScene scene(false);
  Desktop& desktop = scene.Screen();
  // Set on the test's own connection, which keeps the server from resetting.
  const std::string resources = "Xft.dpi:\t" + std::to_string(dpi) + "\n";
  XChangeProperty(desktop.Get(), DefaultRootWindow(desktop.Get()), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(resources.data()), int(resources.size()));
  XSync(desktop.Get(), False);
  const auto dimmed = [](Point at) { return [at](Pixel p) { return Dimmed(p, at.x, at.y); }; };
  // The black box laid at opacity 150 over the pattern.
  const auto blackened = [](Point at) {
    return [at](Pixel p) {
      const Pixel q = PatternAt(at.x, at.y);
      return std::abs(RedOf(p) - Over(0, RedOf(q))) <= 3 && std::abs(GreenOf(p) - Over(0, GreenOf(q))) <= 3 &&
             std::abs(BlueOf(p) - Over(0, BlueOf(q))) <= 3;
    };
  };
  const int bottom = 250 - S(5) - 1, top = 250 - S(5) - S(21);  // the box's rows
  const Point inBox{S(5) + 1, bottom - 1}, leftOfBox{S(5) - 2, bottom - 1}, aboveBox{S(5) + 1, top - 2},
      boxTop{S(5) + 1, top + 1};
  const int hintLeft = (1920 - S(587)) / 2;
  const Point inHint{hintLeft + 6, 540}, leftOfHint{hintLeft - 2, 540};
  ASSERT_NO_THROW({
    scene.Start();
    scene.Arm();
    desktop.MoveTo(300, 250);
    scene.WaitFor({300, 1000}, Whitish, "the vertical guide line follows the cursor");
    scene.WaitFor(inBox, blackened(inBox), "the read-out's box, near its bottom left corner");
    scene.WaitFor(boxTop, blackened(boxTop), "the read-out's box, near its top");
    scene.WaitFor(leftOfBox, dimmed(leftOfBox), "the grey left of the read-out's box");
    scene.WaitFor(aboveBox, dimmed(aboveBox), "the grey above the read-out's box");
    scene.WaitFor(inHint, blackened(inHint), "the hint's panel near its left edge");
    scene.WaitFor(leftOfHint, dimmed(leftOfHint), "the grey left of the hint");
  });
  desktop.Tap({XK_Escape});
}

INSTANTIATE_TEST_SUITE_P(XftDpi, CaptureScale, ::testing::Values(96, 192),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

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

// A portable copy in a folder whose name has bytes that are not UTF-8 (here
// \xff, Latin-1 é and Cyrillic): it reads its own Settings.ini (BMP), writes
// the picture beside itself, and at the session's end writes back a
// SavePath naming that very folder, byte for byte.
TEST(CaptureFolders, ACopyInAFolderNamedWithBytesThatAreNotUtf8KeepsToItsFolder) {
  ScratchFolder home;
  const std::filesystem::path folder = home.Path() / "Ворнека \xff caf\xe9";
  CaptureScene scene(false, folder);
  scene.Program().WriteSettings("[Screenshot]\r\nSaveFormat=2\r\n");
  ChildProcess* program = nullptr;
  std::filesystem::path file;
  ASSERT_NO_THROW({
    program = &scene.Start();
    scene.Arm();
    scene.Drag({100, 100}, {300, 200});
    scene.Draw({300, 200}, kStrokePoints);
    file = scene.Confirm(folder);
  }) << scene.Program().Log();
  EXPECT_EQ(file.parent_path(), folder);
  EXPECT_EQ(file.extension(), ".bmp");
  ExpectCaptureFile(file, false);

  program->Terminate();  // the session's end: the settings are written
  const auto bytes = ScratchFolder::Read(scene.Program().SettingsFile());
  const std::string ini(bytes.begin(), bytes.end());
  EXPECT_NE(ini.find("\r\nSavePath=" + folder.native() + "/\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("\r\nSaveFormat=2\r\n"), std::string::npos) << ini;
}

}  // namespace
}  // namespace vorneka::e2e
