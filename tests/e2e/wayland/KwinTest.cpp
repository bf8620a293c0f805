// The program on a real headless KDE Plasma session (KWin, its portal,
// System Settings, Plasma's shell), as a Plasma user meets it. One session
// serves each suite (KWin takes seconds to come up on the shared cores):
// two outputs, one at scale 2, one with Plasma's shell; each case starts
// from a state it sets itself.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "e2e/linux/PictureFiles.h"
#include "e2e/linux/Wait.h"
#include "e2e/wayland/DesktopCapture.h"
#include "e2e/wayland/KwinSession.h"
#include "fakes/ScratchFolder.h"

namespace vorneka::e2e {
namespace {

Image OutputPicture(Pixel (*pattern)(int, int)) { return Picture(pattern, KwinSession::kWidth, KwinSession::kHeight); }

class Kwin : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartSession({OutputPicture(PatternAt), OutputPicture(SecondPatternAt)}, 1); }
  // One output for each wallpaper, at scale.
  static void StartSession(const std::vector<Image>& wallpapers, int scale) {
    session_ = new KwinSession(int(wallpapers.size()), scale);
    // Granted before KWin first reads the desktop entries' cache.
    std::filesystem::create_directories(Granted().parent_path());
    KwinSession::GiveToTestUser(Granted().parent_path());
    // The held stand-in's grant, in an older cache than the one waited for.
    session_->Grant(session_->Copy(VORNEKA_KWIN_HELD_SCREENSHOT),
                    "X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2");
    session_->Grant(Granted(), "X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2");
    session_->WaitUntilScreenShot2Granted(Granted());
    session_->Wallpapers(wallpapers);
  }
  static void TearDownTestSuite() {
    delete session_;
    session_ = nullptr;
  }

  void SetUp() override {
    ASSERT_NE(session_, nullptr);
    std::filesystem::copy_file(VORNEKA_PROGRAM, Program());
    KwinSession::GiveToTestUser(Program());
    KwinSession::GiveToTestUser(folder_.Path());
  }

  std::filesystem::path Program() const { return folder_.Path() / "vorneka"; }
  // Where a program copy is granted KWin's ScreenShot2.
  static std::filesystem::path Granted() { return session_->Runtime() / "granted" / "vorneka"; }
  std::filesystem::path Record() const { return session_->Runtime() / ".local/state/vorneka/portal-shortcut"; }
  std::string ProgramLog() const { return ReadText(session_->Runtime() / "vorneka.log"); }

  std::unique_ptr<ChildProcess> StartProgram(const std::vector<std::string>& arguments = {},
                                             const std::vector<std::string>& env = {}) const {
    std::vector<std::string> argv{(granted_ ? Granted() : Program()).string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment{"ASAN_OPTIONS=detect_leaks=0"};
    environment.insert(environment.end(), env.begin(), env.end());
    return session_->Start(argv, environment, granted_ ? Granted().parent_path() : folder_.Path(),
                           session_->Runtime() / "vorneka.log");
  }
  // A copy that runs, once it listens for --capture.
  std::unique_ptr<ChildProcess> StartRunning() const {
    auto process = StartProgram();
    const auto channel = session_->Runtime() / "VornekaInstanceLock.socket";
    if (!WaitUntil([&] { return std::filesystem::exists(channel) || !process->Running(); }) || !process->Running()) {
      throw std::runtime_error("the program did not start:\n" + ProgramLog());
    }
    return process;
  }
  void Quit(ChildProcess& process) const {
    EXPECT_EQ(StartProgram({"--quit"})->WaitForExit(kTimeout), 0);
    EXPECT_EQ(process.WaitForExit(kTimeout), 0) << ProgramLog();
  }

  // Waits until the layout's physical pixel at `at` has the look.
  void WaitFor(Point at, const std::function<bool(Pixel)>& look, const char* what) const {
    Pixel seen = 0;
    if (WaitUntil([&] { return look(seen = session_->PixelAt(at.x, at.y)); })) return;
    std::ostringstream message;
    message << what << ": pixel (" << at.x << ", " << at.y << ") stayed " << std::hex << ColourOf(seen) << "\n"
            << ProgramLog();
    throw std::runtime_error(message.str());
  }

  WaitForLook Waiter() const {
    return [this](Point at, const std::function<bool(Pixel)>& look, const char* what) { WaitFor(at, look, what); };
  }

  static KwinSession* session_;
  ScratchFolder folder_;
  bool granted_ = false;  // the granted copy runs, in its folder
};

KwinSession* Kwin::session_ = nullptr;

// Plasma's portal opens System Settings at each BindShortcuts. The first
// start asks (the window is this test's proof that a window would be
// seen); a later start with the same hot key only reopens the session and
// lists it: no window of anyone else's opens.
TEST_F(Kwin, SystemSettingsOpensOnlyAtTheFirstStart) {
  std::filesystem::remove(Record());
  const auto systemSettings = [] {
    for (const std::string& window : session_->Windows()) {
      if (window.rfind("systemsettings|", 0) == 0) return std::stoi(window.substr(15));
    }
    return 0;
  };
  const std::string before = session_->Log();
  auto first = StartRunning();
  ASSERT_TRUE(WaitUntil([&] { return ReadText(Record()) == "CTRL+p\n"; })) << ProgramLog();
  int pid = 0;
  ASSERT_TRUE(WaitUntil([&] { return (pid = systemSettings()) != 0; })) << session_->Log().substr(before.size());
  Quit(*first);
  kill(pid, SIGTERM);
  ASSERT_TRUE(WaitUntil([&] { return systemSettings() == 0; }));

  const std::size_t asked = Count(session_->Log(), "BindShortcuts called");
  const std::size_t listed = Count(session_->Log(), "ListShortcuts called");
  auto second = StartRunning();
  ASSERT_TRUE(WaitUntil([&] {
    const std::string log = session_->Log();
    return Count(log, "BindShortcuts called") > asked || Count(log, "ListShortcuts called") > listed;
  })) << session_->Log().substr(before.size());
  EXPECT_EQ(Count(session_->Log(), "BindShortcuts called"), asked);
  EXPECT_EQ(session_->Windows(), std::vector<std::string>{});
  Quit(*second);
}

// On the portal path the picture covers both outputs; the overlay on the
// second one dims and captures that output's own pixels.
TEST_F(Kwin, PortalPictureIsCutToTheOutputTheOverlayIsOn) {
  PrepareCapture(Record(), folder_.Path());
  constexpr int kLeft = KwinSession::kWidth;  // the second output's left edge in the layout
  // The active output follows the pointer; the guide lines through it
  // stay away from where the dimming is checked.
  session_->MoveTo(kLeft + 1900, 20);
  auto program = StartRunning();
  ASSERT_NO_THROW({
    ASSERT_EQ(StartProgram({"--capture"})->WaitForExit(kTimeout), 0);
    WaitFor({kLeft + 1500, 900}, [](Pixel p) { return Dimmed(p, 1500 + kShift, 900 + kShift); },
            "the second output dims its own picture");
    EXPECT_EQ(Altered(*session_, {0, 0, KwinSession::kWidth, KwinSession::kHeight}, PatternAt), 0)
        << "the first output is not untouched";
    DragAndConfirm(*session_, kLeft, Waiter());
  });
  ExpectSelectionFile(folder_.Path(), SecondPatternAt, ProgramLog());
  Quit(*program);
}

// Granted KWin's ScreenShot2 by its desktop entry, the program's overlay is
// the live layer surface, as on sway (no full-screen window of the portal
// path; a wallpaper changed while it is up shows through), and the
// capture, read through ScreenShot2 at Enter, holds the new
// pattern exactly.
TEST_F(Kwin, GrantedScreenShot2GivesTheLiveOverlay) {
  PrepareCapture(Record(), Granted().parent_path());
  std::filesystem::copy_file(Program(), Granted(), std::filesystem::copy_options::overwrite_existing);
  KwinSession::GiveToTestUser(Granted());
  granted_ = true;
  session_->MoveTo(1900, 20);
  auto program = StartRunning();
  ASSERT_NO_THROW({
    ASSERT_EQ(StartProgram({"--capture"})->WaitForExit(kTimeout), 0);
    WaitFor({1500, 900}, [](Pixel p) { return Dimmed(p, 1500, 900); }, "the first output dims");
    EXPECT_EQ(Altered(*session_, {KwinSession::kWidth, 0, KwinSession::kWidth, KwinSession::kHeight},
                      SecondPatternAt, KwinSession::kWidth),
              0)
        << "the second output is not untouched";
    // The layer surface, not the portal path's full-screen window.
    for (const std::string& window : session_->Windows()) {
      EXPECT_EQ(window.find("|Ворнека"), std::string::npos) << window;
    }
    // Live: the first output's wallpaper changed shows through the overlay.
    session_->Wallpapers({OutputPicture(SecondPatternAt), OutputPicture(SecondPatternAt)}, false);
    WaitFor({1500, 900}, [](Pixel p) { return Dimmed(p, 1500 + kShift, 900 + kShift); },
            "the new wallpaper shows through the overlay");
    DragAndConfirm(*session_, 0, Waiter());
  });
  ExpectSelectionFile(Granted().parent_path(), SecondPatternAt, ProgramLog());
  Quit(*program);
  session_->Wallpapers({OutputPicture(PatternAt), OutputPicture(SecondPatternAt)});
}

// With "Снимать на всех мониторах": both outputs dimmed, a drag on the
// second gives that output's own pixels and one from the first across the
// edge stops at it; granted, through the live layer
// surfaces and ScreenShot2's read of that output; else on the portal path,
// one full-screen window per output over the portal's picture.
void CaptureOverEveryOutput(KwinSession& session, const std::filesystem::path& folder,
                            const std::function<std::unique_ptr<ChildProcess>()>& start,
                            const std::function<std::unique_ptr<ChildProcess>(const std::vector<std::string>&)>& run,
                            const WaitForLook& waitFor) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".bmp") std::filesystem::remove(entry.path());
  }
  ScratchFolder::Put(folder / "Settings.ini", "[Screenshot]\r\nSaveFormat=2\r\nSaveClipboard=0\r\nAllMonitors=1\r\n");
  KwinSession::GiveToTestUser(folder / "Settings.ini");
  constexpr int kLeft = KwinSession::kWidth;
  session.MoveTo(1900, 20);
  auto program = start();
  ASSERT_EQ(run({"--capture"})->WaitForExit(kTimeout), 0);
  waitFor({1500, 900}, [](Pixel p) { return Dimmed(p, 1500, 900); }, "the first output dims");
  waitFor({kLeft + 1500, 900}, [](Pixel p) { return Dimmed(p, 1500 + kShift, 900 + kShift); },
          "the second output dims its own pixels too");
  DragAndConfirm(session, kLeft, waitFor);
  ExpectSelectionFile(folder, SecondPatternAt, "");
  // Armed again, a drag from the first output across its edge stops there.
  waitFor({1500, 900}, [](Pixel p) { return Clear(p, 1500, 900); }, "the overlay goes");
  ASSERT_EQ(run({"--capture"})->WaitForExit(kTimeout), 0);
  waitFor({1500, 900}, [](Pixel p) { return Dimmed(p, 1500, 900); }, "the first output dims again");
  DragAcrossTheEdge(session, kLeft, waitFor);
  ExpectSelectionFile(folder, PatternAt, "", AcrossTheEdge(kLeft));
  EXPECT_EQ(run({"--quit"})->WaitForExit(kTimeout), 0);
  EXPECT_EQ(program->WaitForExit(kTimeout), 0);
}

TEST_F(Kwin, EveryOutputGrantedGivesTheSecondOutputsPixels) {
  PrepareCapture(Record(), Granted().parent_path());
  std::filesystem::copy_file(Program(), Granted(), std::filesystem::copy_options::overwrite_existing);
  KwinSession::GiveToTestUser(Granted());
  granted_ = true;
  ASSERT_NO_THROW(CaptureOverEveryOutput(
      *session_, Granted().parent_path(), [this] { return StartRunning(); },
      [this](const std::vector<std::string>& arguments) { return StartProgram(arguments); }, Waiter()))
      << ProgramLog();
}

TEST_F(Kwin, EveryOutputOnThePortalPathGivesTheSecondOutputsPixels) {
  PrepareCapture(Record(), folder_.Path());
  ASSERT_NO_THROW(CaptureOverEveryOutput(
      *session_, folder_.Path(), [this] { return StartRunning(); },
      [this](const std::vector<std::string>& arguments) { return StartProgram(arguments); }, Waiter()))
      << ProgramLog();
}

// KWin slow to say whether it grants ScreenShot2 (a stand-in on the
// program's own bus keeps KWin's answer until the test releases it): the
// program, started by `--capture`, is up all the same (its single-instance
// channel takes a request), and its arming waits for the answer; once
// released, the arming shows the live overlay (no portal on that bus, so
// the portal path could show nothing) and captures exactly.
TEST_F(Kwin, ArmingWaitsForKWinsLateAnswerWithoutHoldingTheStart) {
  PrepareCapture(Record(), folder_.Path());
  const auto held = session_->Start({(session_->Runtime() / "e2e_kwin_held_screenshot").string(),
                                     folder_.Path().string()},
                                    {}, {}, session_->Runtime() / "held-kwin.err");
  const auto log = [&] { return ReadText(folder_.Path() / "held-kwin.log"); };
  std::string address;
  ASSERT_TRUE(WaitUntil([&] { return !(address = ReadText(folder_.Path() / "held-kwin.address")).empty(); }))
      << ReadText(session_->Runtime() / "held-kwin.err");
  address.pop_back();
  session_->MoveTo(1900, 20);
  auto program = StartProgram({"--capture"}, {"DBUS_SESSION_BUS_ADDRESS=" + address});
  ASSERT_TRUE(WaitUntil([&] { return log() == "asked\n"; })) << log() << ProgramLog();
  // Served while KWin's answer is still held: the start did not wait for it.
  ASSERT_EQ(StartProgram({"--capture"})->WaitForExit(kTimeout), 0) << ProgramLog();
  EXPECT_EQ(log(), "asked\n");
  EXPECT_TRUE(Clear(session_->PixelAt(1500, 900), 1500, 900)) << "the arming did not wait";
  session_->Output("gdbus call --address '" + address +
                   "' --dest org.kde.KWin --object-path /org/kde/KWin/ScreenShot2 --method org.kde.KWin.ScreenShot2.Release");
  ASSERT_NO_THROW({
    WaitFor({1500, 900}, [](Pixel p) { return Dimmed(p, 1500, 900); }, "the first output dims");
    for (const std::string& window : session_->Windows()) {
      EXPECT_EQ(window.find("|Ворнека"), std::string::npos) << window;
    }
    DragAndConfirm(*session_, 0, Waiter());
  });
  ExpectSelectionFile(folder_.Path(), PatternAt, ProgramLog());
  Quit(*program);
}

// The same program on a session whose one output runs at scale 2: the
// overlay and the captures work in the output's physical pixels, so the
// drag (100, 100) -> (300, 200) of physical pixels gives exactly the
// pattern's 199 x 99 pixels there, nothing blurred or offset, both through
// KWin's ScreenShot2 (the live overlay) and through the portal's picture.
class KwinAtScale2 : public Kwin {
 protected:
  static void SetUpTestSuite() { StartSession({OutputPicture(PatternAt)}, 2); }
};

// Started by `--capture` with no copy running, the granted copy arms at
// once, before KWin has answered whether it grants ScreenShot2 (asked at
// start without waiting): the arming waits for that answer and shows the
// live overlay, as every later one does, not the portal path's window.
TEST_F(KwinAtScale2, GrantedLiveOverlayCapturesThePhysicalPixels) {
  PrepareCapture(Record(), Granted().parent_path());
  std::filesystem::copy_file(Program(), Granted(), std::filesystem::copy_options::overwrite_existing);
  KwinSession::GiveToTestUser(Granted());
  granted_ = true;
  session_->MoveTo(950, 10);
  auto program = StartProgram({"--capture"});
  ASSERT_NO_THROW({
    WaitFor({1501, 901}, [](Pixel p) { return Dimmed(p, 1501, 901); }, "the output dims");
    for (const std::string& window : session_->Windows()) {
      EXPECT_EQ(window.find("|Ворнека"), std::string::npos) << window;
    }
    DragAndConfirm(*session_, 0, Waiter());
  });
  ExpectSelectionFile(Granted().parent_path(), PatternAt, ProgramLog());
  Quit(*program);
}

TEST_F(KwinAtScale2, PortalPathCapturesThePhysicalPixels) {
  PrepareCapture(Record(), folder_.Path());
  session_->MoveTo(950, 10);
  auto program = StartRunning();
  ASSERT_NO_THROW({
    ASSERT_EQ(StartProgram({"--capture"})->WaitForExit(kTimeout), 0);
    WaitFor({1501, 901}, [](Pixel p) { return Dimmed(p, 1501, 901); }, "the output dims its picture");
    DragAndConfirm(*session_, 0, Waiter());
  });
  ExpectSelectionFile(folder_.Path(), PatternAt, ProgramLog());
  Quit(*program);
}

// The program with Plasma's own shell (plasmashell: the panel's tray and
// the notification server) on a session of one output. The shell comes
// when a case needs it and stays for the later ones.
class KwinPlasma : public Kwin {
 protected:
  static void SetUpTestSuite() { session_ = new KwinSession(1); }

  static void EnsurePlasmaShell() {
    if (!session_->PlasmaShellRunning()) session_->StartPlasmaShell();
  }
  // The windows of process pid, by caption.
  static std::vector<std::string> WindowsOf(pid_t pid) {
    std::vector<std::string> captions;
    const std::string mark = "|" + std::to_string(pid) + "|";
    for (const std::string& window : session_->Windows()) {
      const auto at = window.find(mark);
      if (at != std::string::npos) captions.push_back(window.substr(at + mark.size()));
    }
    return captions;
  }
  static bool HasWindow(pid_t pid, const std::string& caption) {
    const auto captions = WindowsOf(pid);
    return std::find(captions.begin(), captions.end(), caption) != captions.end();
  }
};

// Started from autostart before the panel: no tray host yet, the program
// says so and runs on; when Plasma's shell comes (kded5's watcher, then
// plasmashell's tray), the program's item is registered with the watcher.
TEST_F(KwinPlasma, TrayIconIsRegisteredWhenPlasmaShellComesLater) {
  ASSERT_FALSE(session_->PlasmaShellRunning());
  auto program = StartRunning();
  ASSERT_TRUE(WaitUntil([&] { return ProgramLog().find("no system tray") != std::string::npos; })) << ProgramLog();
  ASSERT_NO_THROW(session_->StartPlasmaShell());
  const std::string items =
      "gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher --method "
      "org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems";
  // Listed as "(<[':1.30/StatusNotifierItem']>,)": the program's item when
  // that bus name is the program's connection.
  const std::string programPid = "(uint32 " + std::to_string(program->Pid()) + ",)";
  std::string listed;
  EXPECT_TRUE(WaitUntil([&] {
    listed = session_->Output(items);
    for (auto end = listed.find("/StatusNotifierItem'"); end != std::string::npos;
         end = listed.find("/StatusNotifierItem'", end + 1)) {
      const std::size_t start = listed.rfind('\'', end) + 1;
      const std::string owner = session_->Output(
          "gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus --method "
          "org.freedesktop.DBus.GetConnectionUnixProcessID " + listed.substr(start, end - start));
      if (owner.find(programPid) != std::string::npos) return true;
    }
    return false;
  })) << listed << ProgramLog();
  Quit(*program);
}

// KDE's portal refuses the screenshot (it answers 1 when ~/Pictures is
// missing): nothing is shown, the refusal goes to the desktop's
// notification server, which is plasmashell there (seen by a monitor of
// the session bus), and to stderr as one line.
TEST_F(KwinPlasma, PortalRefusalIsNotifiedThroughPlasmaShell) {
  ASSERT_NO_THROW(EnsurePlasmaShell());
  // plasmashell takes the name a moment after its tray is up.
  std::string server;
  EXPECT_TRUE(WaitUntil([&] {
    server = session_->Output(
        "gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus --method "
        "org.freedesktop.DBus.GetConnectionUnixProcessID org.freedesktop.Notifications");
    return server.find("(uint32 " + std::to_string(session_->PlasmaShellPid()) + ",)") != std::string::npos;
  })) << server;
  const auto monitorLog = session_->Runtime() / "notify-monitor.log";
  const auto monitor = session_->Start(
      {"dbus-monitor", "--session", "type='method_call',interface='org.freedesktop.Notifications',member='Notify'"},
      {}, {}, monitorLog);
  ASSERT_TRUE(WaitUntil([&] { return ReadText(monitorLog).find("NameAcquired") != std::string::npos; }))
      << ReadText(monitorLog);
  const auto pictures = session_->Runtime() / "Pictures";
  std::filesystem::remove_all(pictures);
  auto program = StartRunning();
  const std::string refusal = "Рабочий стол отказал программе в снимке экрана: снимок экрана не начат.";
  EXPECT_EQ(StartProgram({"--capture"})->WaitForExit(kTimeout), 0);
  std::string seen;
  EXPECT_TRUE(WaitUntil([&] {
    seen = ReadText(monitorLog);
    const auto call = seen.find("member=Notify");
    return call != std::string::npos && seen.find("string \"Ворнека\"", call) != std::string::npos &&
           seen.find(refusal, call) != std::string::npos;
  })) << seen;
  EXPECT_TRUE(WaitUntil([&] { return ProgramLog().find("vorneka: " + refusal) != std::string::npos; }))
      << ProgramLog();
  // No overlay window of the portal path.
  EXPECT_EQ(WindowsOf(program->Pid()), std::vector<std::string>{});
  Quit(*program);
  std::filesystem::create_directories(pictures);
  KwinSession::GiveToTestUser(pictures);
}

// The desktop entry's actions, as Plasma's launcher runs them: --settings
// and --about open their windows in the running copy, --quit ends it
// (with both open) and the settings are written.
TEST_F(KwinPlasma, DesktopActionsOpenTheirWindowsAndQuitWritesTheSettings) {
  ASSERT_FALSE(std::filesystem::exists(folder_.Path() / "Settings.ini"));
  auto program = StartRunning();
  EXPECT_EQ(StartProgram({"--settings"})->WaitForExit(kTimeout), 0);
  EXPECT_TRUE(WaitUntil([&] { return HasWindow(program->Pid(), "Настройки"); })) << ProgramLog();
  EXPECT_EQ(StartProgram({"--about"})->WaitForExit(kTimeout), 0);
  EXPECT_TRUE(WaitUntil([&] { return HasWindow(program->Pid(), "О программе"); })) << ProgramLog();
  Quit(*program);
  const std::string settings = ReadText(folder_.Path() / "Settings.ini");
  EXPECT_NE(settings.find("[Main]\r\n"), std::string::npos) << settings;
}

}  // namespace
}  // namespace vorneka::e2e
