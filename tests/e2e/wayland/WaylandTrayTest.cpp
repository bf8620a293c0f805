// The tray on a headless sway: the program's StatusNotifierItem registered
// with swaybar's watcher, its activation arming the overlay, its menu's
// "Выход" ending the program after writing the settings; and without a tray
// host, the one line that says so.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "e2e/linux/OverlayLooks.h"
#include "e2e/linux/Wait.h"
#include "e2e/wayland/WaylandScene.h"

namespace vorneka::e2e {
namespace {

const std::string kWatcher =
    "gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher "
    "--method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher ";

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The start of a gdbus call to the program's item ("gdbus call --session
// --dest :1.7 "), once the watcher lists it; empty before.
std::string ItemCall(const SwaySession& session) {
  // As the watcher lists it: "(<[':1.7/StatusNotifierItem']>,)".
  const std::string items = session.Output(kWatcher + "RegisteredStatusNotifierItems");
  const std::size_t end = items.find("/StatusNotifierItem'");
  if (end == std::string::npos) return {};
  const std::size_t start = items.rfind('\'', end) + 1;
  return "gdbus call --session --dest " + items.substr(start, end - start) + " ";
}

TEST(WaylandTray, IconRegisteredActivationArmsAndExitWritesTheSettings) {
  WaylandScene scene(1, "", {"bar {", "  position top", "  tray_output *", "  status_command true", "}"});
  SwaySession& session = scene.Session();
  ASSERT_TRUE(WaitUntil([&] {
    return session.Output(kWatcher + "IsStatusNotifierHostRegistered").find("true") != std::string::npos;
  })) << "swaybar's tray did not come";
  ASSERT_NO_THROW(scene.Start());

  std::string item;
  ASSERT_TRUE(WaitUntil([&] { return !(item = ItemCall(session)).empty(); })) << scene.Log();

  session.Output(item + "--object-path /StatusNotifierItem --method org.kde.StatusNotifierItem.Activate -- 0 0");
  ASSERT_NO_THROW(scene.WaitDimmed());
  session.Type({"-k", "Escape"});
  ASSERT_NO_THROW(scene.WaitFor(kOpenScreen, [](Pixel p, Point at) { return Clear(p, at.x, at.y); },
                                "Esc closes the overlay"));

  const std::string layout =
      session.Output(item + "--object-path /MenuBar --method com.canonical.dbusmenu.GetLayout -- 0 -1 '@as []'");
  // "<(1, {'enabled': <true>, 'label': <'Выход'>, ...": the item's id.
  const std::size_t label = layout.find("'label': <'Выход'>");
  ASSERT_NE(label, std::string::npos) << layout;
  const std::size_t open = layout.rfind("<(", label);
  ASSERT_NE(open, std::string::npos) << layout;
  const std::string exitId = layout.substr(open + 2, layout.find(',', open) - open - 2);
  EXPECT_NE(layout.find("'Сделать скриншот"), std::string::npos) << layout;
  session.Output(item + "--object-path /MenuBar --method com.canonical.dbusmenu.Event -- " + exitId +
                 " clicked '<int32 0>' 0");
  EXPECT_EQ(scene.Process().WaitForExit(kTimeout), 0) << scene.Log();
  std::ifstream in(scene.Folder() / "Settings.ini");
  std::stringstream settings;
  settings << in.rdbuf();
  EXPECT_NE(settings.str().find("[Main]\r\nAutoRun=0\r\nHotKey1=2\r\nHotKey2=80\r\n"), std::string::npos)
      << settings.str();
  EXPECT_EQ(Count(scene.Log(), "no system tray"), 0u) << scene.Log();
}

// The program starts before the panel's tray (from autostart): swaybar, the
// session's tray host, comes only once the program has said there is none;
// the icon is then registered with it and its activation arms the overlay.
TEST(WaylandTray, IconComesWithATrayStartedLater) {
  WaylandScene scene(1, "", {"bar {", "  id late", "  swaybar_command true", "  tray_output *",
                             "  status_command true", "}"});
  SwaySession& session = scene.Session();
  ASSERT_NO_THROW(scene.Start());
  ASSERT_TRUE(WaitUntil([&] { return scene.Log().find("no system tray") != std::string::npos; })) << scene.Log();
  const auto bar = session.Start({"swaybar", "-b", "late"}, {}, {}, session.Runtime() / "swaybar.log");
  std::string item;
  ASSERT_TRUE(WaitUntil([&] { return !(item = ItemCall(session)).empty(); })) << scene.Log();
  session.Output(item + "--object-path /StatusNotifierItem --method org.kde.StatusNotifierItem.Activate -- 0 0");
  EXPECT_NO_THROW(scene.WaitDimmed());
}

// No tray host in the session: the program runs on, reachable by
// --capture, and says so once.
TEST(WaylandTray, WithoutAHostTheProgramRunsOnAndSaysSoOnce) {
  WaylandScene scene(1, "");
  ASSERT_NO_THROW({
    scene.Start();
    scene.Arm();
  });
  EXPECT_EQ(Count(scene.Log(), "vorneka: no system tray (StatusNotifierItem host) in this session; the program "
                               "runs on, and 'vorneka --capture' arms the overlay\n"),
            1u)
      << scene.Log();
}

}  // namespace
}  // namespace vorneka::e2e
