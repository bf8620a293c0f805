// A session without a tray host (stock GNOME), with a notification service:
// the user is told once where the program's commands are, and not again at
// the next start.
#include <gtest/gtest.h>

#include "e2e/linux/Wait.h"
#include "e2e/wayland/StandIns.h"
#include "e2e/wayland/WaylandScene.h"

namespace vorneka::e2e {
namespace {

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(WaylandNoTray, TheUserIsToldOnceWhereTheCommandsAre) {
  const std::string notice =
      "Ворнека работает, но области уведомлений для её значка на этом рабочем столе нет. "
      "«Сделать скриншот», «Настройки», «О программе» и «Выход» — в меню значка Ворнеки "
      "в списке приложений (правый щелчок). Значок на панели появится с расширением AppIndicator "
      "(в Debian — пакет gnome-shell-extension-appindicator).";
  const std::string noTray = "vorneka: no system tray (StatusNotifierItem host) in this session";
  WaylandScene scene(1, "");
  SwaySession& session = scene.Session();
  const auto notifications = StartNotifications(session, "answer");
  ASSERT_NO_THROW(scene.Start());
  EXPECT_TRUE(WaitUntil([&] { return Notifications(session).find("\t" + notice + "\n") != std::string::npos; }))
      << Notifications(session) << scene.Log();
  EXPECT_EQ(scene.StartProgram({"--quit"})->WaitForExit(kTimeout), 0) << scene.Log();
  ASSERT_EQ(scene.Process().WaitForExit(kTimeout), 0) << scene.Log();

  // The second start says on stderr that there is no tray, and nothing more.
  ASSERT_NO_THROW(scene.Start());
  ASSERT_TRUE(WaitUntil([&] { return Count(scene.Log(), noTray) == 2; })) << scene.Log();
  EXPECT_NO_THROW(scene.Arm());
  EXPECT_EQ(Count(scene.Log(), "vorneka: " + notice + "\n"), 1u) << scene.Log();
  EXPECT_EQ(Count(Notifications(session), notice), 1u) << Notifications(session);
}

}  // namespace
}  // namespace vorneka::e2e
