// An X11 session without any tray (stock GNOME on Xorg: no XEmbed tray
// manager, no status-notifier host), with a session bus and a notification
// service: the program says once per user where its commands are, says on
// stderr at each start that there is no tray, and its icon docks into an
// XEmbed tray started later; with that tray there at start it says nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/linux/ChildProcess.h"
#include "e2e/linux/Desktop.h"
#include "e2e/linux/ProgramUnderTest.h"
#include "e2e/linux/TrayScene.h"
#include "e2e/linux/Wait.h"
#include "fakes/ScratchFolder.h"

namespace vorneka::e2e {
namespace {

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(X11NoTray, TheUserIsToldOnceAndTheIconComesWithALateTray) {
  const std::string notice =
      "Ворнека работает, но области уведомлений для её значка на этом рабочем столе нет. "
      "«Сделать скриншот», «Настройки», «О программе» и «Выход» — в меню значка Ворнеки "
      "в списке приложений (правый щелчок). Значок на панели появится с расширением AppIndicator "
      "(в Debian — пакет gnome-shell-extension-appindicator).";
  const std::string noTray =
      "vorneka: no system tray (XEmbed tray manager or StatusNotifierItem host) in this session; the program "
      "runs on, and 'vorneka --capture' arms the overlay\n";
  VirtualDisplay display;
  Desktop desktop(display);
  ProgramUnderTest program(display);

  // A session bus of the test's own, with the stand-in notification service.
  const ScratchFolder session;
  const std::string bus = "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (session.Path() / "bus").string();
  const ChildProcess daemon({"dbus-daemon", "--session", "--nofork", "--nopidfile",
                             "--address=unix:path=" + (session.Path() / "bus").string()},
                            {}, {}, session.Path() / "bus.log");
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(session.Path() / "bus"); }))
      << ReadFile(session.Path() / "bus.log");
  const ChildProcess notifications({VORNEKA_STAND_IN_NOTIFICATIONS, session.Path().string(), "answer"}, {bus}, {},
                                   session.Path() / "notifications.out");
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(session.Path() / "notifications.ready"); }))
      << ReadFile(session.Path() / "notifications.out");
  const auto notified = [&] { return ReadFile(session.Path() / "notifications.log"); };
  program.AddEnvironment(bus);

  // First start: the line and the notice.
  auto first = program.StartAndWaitReady(desktop);
  ASSERT_TRUE(WaitUntil([&] { return notified().find("\t" + notice + "\n") != std::string::npos; }))
      << notified() << program.Log();
  EXPECT_EQ(Count(program.Log(), noTray), 1u) << program.Log();
  EXPECT_EQ(program.Start({"--quit"})->WaitForExit(kTimeout), 0) << program.Log();
  ASSERT_EQ(first->WaitForExit(kTimeout), 0) << program.Log();

  // Second start: the line only; a tray host that comes then gets the icon.
  auto second = program.StartAndWaitReady(desktop);
  ASSERT_TRUE(WaitUntil([&] { return Count(program.Log(), noTray) == 2; })) << program.Log();
  TrayScene tray(display, desktop);
  ASSERT_TRUE(tray.WaitForIcon()) << program.Log();
  EXPECT_EQ(Count(program.Log(), "vorneka: " + notice + "\n"), 1u) << program.Log();
  EXPECT_EQ(Count(notified(), notice), 1u) << notified();
  EXPECT_EQ(program.Start({"--quit"})->WaitForExit(kTimeout), 0) << program.Log();
  ASSERT_EQ(second->WaitForExit(kTimeout), 0) << program.Log();

  // With the tray there at start: no line, and the icon docks.
  auto third = program.StartAndWaitReady(desktop);
  EXPECT_TRUE(tray.WaitForIcon()) << program.Log();
  EXPECT_EQ(Count(program.Log(), noTray), 2u) << program.Log();
  EXPECT_EQ(program.Start({"--quit"})->WaitForExit(kTimeout), 0) << program.Log();
  EXPECT_EQ(third->WaitForExit(kTimeout), 0) << program.Log();
}

}  // namespace
}  // namespace vorneka::e2e
