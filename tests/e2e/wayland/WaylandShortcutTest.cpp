// The desktop portal's parts, end to end on a headless sway with a
// stand-in portal on the session's bus: the capture hot key through
// GlobalShortcuts (sway's own portal does not offer it), and the portal
// path of the capture, forced on sway, through Screenshot.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "e2e/linux/CaptureChecks.h"
#include "e2e/linux/PictureFiles.h"
#include "e2e/linux/OverlayLooks.h"
#include "e2e/linux/Wait.h"
#include "e2e/wayland/StandIns.h"
#include "e2e/wayland/WaylandScene.h"

namespace vorneka::e2e {
namespace {

// The settings' key is bound as the preferred trigger; the portal's
// activation arms the overlay.
TEST(WaylandShortcut, PortalActivationArmsTheOverlay) {
  WaylandScene scene(1, "[Main]\r\nHotKey1=2\r\nHotKey2=80\r\n");
  SwaySession& session = scene.Session();
  const auto portal = StartPortal(session);
  ASSERT_NO_THROW(scene.Start());
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(session.Runtime() / "portal.bound"); })) << scene.Log();
  EXPECT_EQ(ReadText(session.Runtime() / "portal.bound"), "CTRL+p");
  std::ofstream(session.Runtime() / "portal.activate") << "\n";
  EXPECT_NO_THROW(scene.WaitDimmed());
}

// The portal path (VORNEKA_WAYLAND_CAPTURE=portal): the screen taken
// through Screenshot before anything shows, the overlay a full-screen
// window dimming that picture, and the file and clipboard as on the layer
// surface.
TEST(WaylandPortalCapture, FrozenPictureUnderAFullScreenWindow) {
  WaylandScene scene(1, "[Screenshot]\r\nSaveFormat=2\r\n");
  scene.AddEnvironment("VORNEKA_WAYLAND_CAPTURE=portal");
  const auto portal = StartPortal(scene.Session());
  std::filesystem::path file;
  // The headless compositor draws the cursor into the output, and so into
  // the portal's picture: it waits where no check looks.
  scene.Session().MoveTo(1900, 20);
  ASSERT_NO_THROW({
    scene.Start();
    scene.Arm();
    scene.Drag({100, 100}, {300, 200});
    scene.Draw({300, 200}, kStrokePoints);
    file = scene.Confirm();
  });
  ExpectCaptureFile(file, false);
  const std::string png = scene.Session().Output("wl-paste --no-newline -t image/png");
  const auto offered = DecodeWithQt({png.begin(), png.end()});
  ASSERT_TRUE(offered.has_value()) << scene.Log();
  ExpectExactCapture(*offered, "image/png");
}

// The portal path forced on sway, with the stand-in portal given `value`
// in its control file `control` ("portal.answer", "portal.delay") before
// it starts; then the program started and a capture asked for with
// --capture. The cursor waits where no check looks: the headless
// compositor draws it into the portal's picture. The stand-in portal.
std::unique_ptr<ChildProcess> AskThroughPortal(WaylandScene& scene, const char* control, const char* value) {
  SwaySession& session = scene.Session();
  scene.AddEnvironment("VORNEKA_WAYLAND_CAPTURE=portal");
  std::ofstream(session.Runtime() / control) << value << "\n";
  auto portal = StartPortal(session);
  session.MoveTo(1900, 20);
  scene.Start();
  if (scene.StartProgram({"--capture"})->WaitForExit(kTimeout) != 0) ADD_FAILURE() << "--capture: " << scene.Log();
  return portal;
}

// The portal refuses the picture (answers 2, as GNOME does where
// screenshots are denied): no overlay, and the refusal's words go to the
// desktop's notification service from "Ворнека" and to stderr as one line.
// Whether the service answers or never does, nothing waits for it: the next
// arming, the portal willing again, captures as before.
class WaylandPortalRefusal : public ::testing::TestWithParam<const char*> {};

TEST_P(WaylandPortalRefusal, IsToldThroughTheNotificationServiceAndNothingWaitsForIt) {
  const std::string refusal =
      "Рабочий стол отказал программе в снимке экрана: снимок экрана не начат. "
      "Разрешить его можно в настройках конфиденциальности рабочего стола.";
  WaylandScene scene(1, "[Screenshot]\r\nSaveFormat=2\r\n");
  SwaySession& session = scene.Session();
  const auto notifications = StartNotifications(session, GetParam());
  std::unique_ptr<ChildProcess> portal;
  ASSERT_NO_THROW(portal = AskThroughPortal(scene, "portal.answer", "2"));
  EXPECT_TRUE(WaitUntil([&] {
    const std::string told = Notifications(session);
    return told.find("Ворнека\t") != std::string::npos && told.find("\t" + refusal + "\n") != std::string::npos;
  })) << Notifications(session) << scene.Log();
  EXPECT_TRUE(WaitUntil([&] { return scene.Log().find("vorneka: " + refusal + "\n") != std::string::npos; }))
      << scene.Log();
  EXPECT_TRUE(Clear(session.PixelAt(kOpenScreen.x, kOpenScreen.y), kOpenScreen.x, kOpenScreen.y));

  std::filesystem::remove(session.Runtime() / "portal.answer");
  std::filesystem::path file;
  ASSERT_NO_THROW({
    scene.Arm();
    scene.Drag({100, 100}, {300, 200});
    scene.Draw({300, 200}, kStrokePoints);
    file = scene.Confirm();
  });
  ExpectCaptureFile(file, false);
}

INSTANTIATE_TEST_SUITE_P(Service, WaylandPortalRefusal, ::testing::Values("answer", "never"));

// Waits for the stand-in portal's line in one of its lists ("portal.asked",
// "portal.answered") that starts with `start`; the whole line.
std::string PortalLine(SwaySession& session, const char* list, const std::string& start,
                       std::chrono::milliseconds timeout = kTimeout) {
  std::string line;
  WaitUntil(
      [&] {
        std::istringstream lines(ReadText(session.Runtime() / list));
        while (std::getline(lines, line)) {
          if (line.rfind(start, 0) == 0) return true;
        }
        line.clear();
        return false;
      },
      timeout);
  return line;
}

// The user thinks over the desktop's question ("Allow Applications to Take
// Screenshots?") for 15 s before allowing: the arming waits for the answer,
// and the overlay then dims the picture and captures it exactly.
TEST(WaylandPortalCapture, ArmingWaitsForALateAnswer) {
  WaylandScene scene(1, "[Screenshot]\r\nSaveFormat=2\r\n");
  SwaySession& session = scene.Session();
  std::unique_ptr<ChildProcess> portal;
  ASSERT_NO_THROW(portal = AskThroughPortal(scene, "portal.delay", "15000"));
  ASSERT_NE(PortalLine(session, "portal.answered", "1 0 ", std::chrono::seconds(40)), "") << scene.Log();
  std::filesystem::path file;
  ASSERT_NO_THROW({
    scene.WaitDimmed();
    scene.Drag({100, 100}, {300, 200});
    scene.Draw({300, 200}, kStrokePoints);
    file = scene.Confirm();
  });
  ExpectCaptureFile(file, false);
  EXPECT_EQ(scene.Log().find("снимок экрана не начат"), std::string::npos) << "a refusal was told:\n" << scene.Log();
}

// A new arming while the desktop still asks gives the first request up:
// the second's picture is the one shown, and when the first is answered
// after all, its file is removed and nothing more shows.
TEST(WaylandPortalCapture, AnAnswerNoLongerWantedLeavesNoFile) {
  WaylandScene scene(1, "[Screenshot]\r\nSaveFormat=2\r\n");
  SwaySession& session = scene.Session();
  std::unique_ptr<ChildProcess> portal;
  ASSERT_NO_THROW(portal = AskThroughPortal(scene, "portal.delay", "15000"));
  ASSERT_NE(PortalLine(session, "portal.asked", "1"), "") << scene.Log();
  ASSERT_NO_THROW(scene.Arm());  // the second request, answered at once
  session.Type({"-k", "Escape"});
  ASSERT_NO_THROW(scene.WaitFor(kOpenScreen, [](Pixel p, Point at) { return Clear(p, at.x, at.y); },
                                "Esc closes the overlay"));
  const std::string late = PortalLine(session, "portal.answered", "1 0 ", std::chrono::seconds(40));
  ASSERT_NE(late, "") << scene.Log();
  const std::filesystem::path lateFile = late.substr(late.find(' ', 2) + 1);
  EXPECT_TRUE(WaitUntil([&] { return !std::filesystem::exists(lateFile); })) << lateFile << "\n" << scene.Log();
  EXPECT_FALSE(std::filesystem::exists(session.Runtime() / "portal-shot-2.png")) << "the wanted picture's file stays";
  EXPECT_TRUE(Clear(session.PixelAt(kOpenScreen.x, kOpenScreen.y), kOpenScreen.x, kOpenScreen.y))
      << "the late answer showed the overlay";
  EXPECT_TRUE(scene.Screenshots().empty());
}

}  // namespace
}  // namespace vorneka::e2e
