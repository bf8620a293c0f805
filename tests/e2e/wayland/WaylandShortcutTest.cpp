// The desktop portal's parts, end to end on a headless sway with a
// stand-in portal on the session's bus: the capture hot key through
// GlobalShortcuts (sway's own portal does not offer it), and the portal
// path of the capture, forced on sway, through Screenshot.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "e2e/linux/CaptureChecks.h"
#include "e2e/linux/PictureFiles.h"
#include "e2e/linux/OverlayLooks.h"
#include "e2e/linux/Wait.h"
#include "e2e/wayland/WaylandScene.h"

namespace vorneka::e2e {
namespace {

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::unique_ptr<ChildProcess> StartPortal(SwaySession& session) {
  auto portal = session.Start({session.Copy(VORNEKA_STAND_IN_PORTAL).string(), session.Runtime().string()}, {}, {},
                              session.Runtime() / "portal.log");
  if (!WaitUntil([&] { return std::filesystem::exists(session.Runtime() / "portal.ready"); })) {
    ADD_FAILURE() << Read(session.Runtime() / "portal.log");
  }
  return portal;
}

// The settings' key is bound as the preferred trigger; the portal's
// activation arms the overlay.
TEST(WaylandShortcut, PortalActivationArmsTheOverlay) {
  WaylandScene scene(1, "[Main]\r\nHotKey1=2\r\nHotKey2=80\r\n");
  SwaySession& session = scene.Session();
  const auto portal = StartPortal(session);
  ASSERT_NO_THROW(scene.Start());
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(session.Runtime() / "portal.bound"); })) << scene.Log();
  EXPECT_EQ(Read(session.Runtime() / "portal.bound"), "CTRL+p");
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

}  // namespace
}  // namespace vorneka::e2e
