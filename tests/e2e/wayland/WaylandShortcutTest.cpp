// The capture hot key through the desktop portal's GlobalShortcuts, end to
// end on a headless sway with a stand-in portal on the session's bus (sway
// has no portal of its own that offers it): the program binds the settings'
// key as the preferred trigger, and the portal's activation arms the
// overlay.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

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

TEST(WaylandShortcut, PortalActivationArmsTheOverlay) {
  WaylandScene scene(1, "[Main]\r\nHotKey1=2\r\nHotKey2=80\r\n");
  SwaySession& session = scene.Session();
  const auto portal = session.Start({VORNEKA_STAND_IN_PORTAL, session.Runtime().string()}, {}, {},
                                    session.Runtime() / "portal.log");
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(session.Runtime() / "portal.ready"); }))
      << Read(session.Runtime() / "portal.log");
  ASSERT_NO_THROW(scene.Start());
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(session.Runtime() / "portal.bound"); })) << scene.Log();
  EXPECT_EQ(Read(session.Runtime() / "portal.bound"), "CTRL+p");
  std::ofstream(session.Runtime() / "portal.activate") << "\n";
  EXPECT_NO_THROW(scene.WaitDimmed());
}

}  // namespace
}  // namespace vorneka::e2e
