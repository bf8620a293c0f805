// The program on a real headless GNOME Shell session (the Shell, its
// notification service, the portal as stock GNOME has it), as a GNOME user
// meets it: no tray, the portal's screenshot with its first-use question,
// the desktop entry's actions. One session with two monitors serves every
// case (the Shell takes seconds to come up on the shared cores); each case
// sets the state it starts from.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

#include "e2e/linux/PictureFiles.h"
#include "e2e/linux/Wait.h"
#include "e2e/wayland/DesktopCapture.h"
#include "e2e/wayland/GnomeSession.h"
#include "fakes/ScratchFolder.h"

namespace vorneka::e2e {
namespace {

constexpr int kWidth = GnomeSession::kWidth;
constexpr int kHeight = GnomeSession::kHeight;
constexpr int kLeft = kWidth;  // the second monitor's left edge in the layout

const std::string kRefusal =
    "Рабочий стол отказал программе в снимке экрана: снимок экрана не начат. "
    "Разрешить его можно в настройках конфиденциальности рабочего стола.";
const std::string kNoTrayNotice = "Ворнека работает, но области уведомлений для её значка на этом рабочем столе нет.";
const std::string kNoTrayLine = "vorneka: no system tray (StatusNotifierItem host) in this session";

class Gnome : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    session_ = new GnomeSession(2);
    session_->Wallpaper(SideBySide(Picture(PatternAt, kWidth, kHeight), Picture(SecondPatternAt, kWidth, kHeight)));
  }
  static void TearDownTestSuite() {
    delete session_;
    session_ = nullptr;
  }

  void SetUp() override {
    ASSERT_NE(session_, nullptr);
    std::filesystem::copy_file(VORNEKA_PROGRAM, Program());
    GnomeSession::GiveToTestUser(Program());
    GnomeSession::GiveToTestUser(folder_.Path());
    logStart_ = ProgramLog().size();
  }

  std::filesystem::path Program() const { return folder_.Path() / "vorneka"; }
  // What the program printed in this case.
  std::string ProgramLog() const { return ReadText(session_->Runtime() / "vorneka.log").substr(logStart_); }

  std::unique_ptr<ChildProcess> StartProgram(const std::vector<std::string>& arguments = {}) const {
    std::vector<std::string> argv{Program().string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return session_->Start(argv, {"ASAN_OPTIONS=detect_leaks=0"}, folder_.Path(), session_->Runtime() / "vorneka.log");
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
  void Arm() const { ASSERT_EQ(StartProgram({"--capture"})->WaitForExit(kTimeout), 0) << ProgramLog(); }

  // The portal's remembered answer for programs outside a sandbox: "yes",
  // "no", or none (the question is asked).
  void ScreenshotPermission(const std::string& answer) const {
    const std::vector<std::string> call{"gdbus", "call", "--session", "--dest", "org.freedesktop.impl.portal.PermissionStore",
                                        "--object-path", "/org/freedesktop/impl/portal/PermissionStore", "--method"};
    std::vector<std::string> argv = call;
    if (answer.empty()) {
      argv.insert(argv.end(), {"org.freedesktop.impl.portal.PermissionStore.Delete", "screenshot", "screenshot"});
      session_->Run(argv);  // fails when there is nothing to delete
      return;
    }
    argv.insert(argv.end(), {"org.freedesktop.impl.portal.PermissionStore.SetPermission", "screenshot", "true",
                             "screenshot", "''", "['" + answer + "']"});
    ASSERT_EQ(session_->Run(argv), 0) << ReadText(session_->Runtime() / "commands.log");
  }

  // Waits until the layout's pixel at `at` has the look.
  void WaitFor(Point at, const std::function<bool(Pixel)>& look, const char* what) const {
    Pixel seen = 0;
    if (WaitUntil([&] { return look(seen = session_->PixelAt(at.x, at.y)); })) return;
    std::ostringstream message;
    message << what << ": pixel (" << at.x << ", " << at.y << ") stayed " << std::hex << ColourOf(seen)
            << "\nwindows:";
    for (const std::string& window : session_->Windows()) message << " [" << window << "]";
    message << "\nat: " << session_->Eval(
        "return global.get_window_actors().map(a => a.meta_window).map(w => { const r = w.get_frame_rect();"
        "return r.x + ',' + r.y + ' ' + r.width + 'x' + r.height + ' monitor ' + w.get_monitor() +"
        "(w.is_fullscreen() ? ' full screen' : ''); }).join('; ');");
    message << "\ndialog buttons:";
    for (const std::string& button : session_->DialogButtons()) message << " [" << button << "]";
    message << "\npointer at " << session_->Eval("return global.get_pointer().slice(0, 2).join(' ');");
    message << "\n" << ProgramLog();
    throw std::runtime_error(message.str());
  }
  WaitForLook Waiter() const {
    return [this](Point at, const std::function<bool(Pixel)>& look, const char* what) { WaitFor(at, look, what); };
  }

  // How many notifications the program sent whose text begins with text.
  static std::size_t Said(const std::string& text) {
    const auto all = session_->Notifications();
    return std::count_if(all.begin(), all.end(), [&](const std::string& body) { return body.rfind(text, 0) == 0; });
  }
  static std::string Notified() {
    std::string all = "notifications:\n";
    for (const std::string& body : session_->Notifications()) all += body + "\n";
    return all;
  }

  // The pointer to the second monitor's top right, whose guide lines stay
  // away from where the cases look. Across below the top bar: the barrier
  // at its right end keeps the pointer on the first monitor.
  static void ToTheSecondMonitor() {
    session_->MoveTo(1900, 900);
    session_->MoveTo(kLeft + 1900, 900);
    session_->MoveTo(kLeft + 1900, 20);
  }

  // How many pixels of the layout's area differ from pattern's there.
  // Waits until the Shell shows a modal dialog with a button labelled label.
  bool DialogWith(const std::string& label) const {
    return WaitUntil([&] {
      const auto buttons = session_->DialogButtons();
      return std::find(buttons.begin(), buttons.end(), label) != buttons.end();
    });
  }

  static GnomeSession* session_;
  ScratchFolder folder_;
  std::size_t logStart_ = 0;
};

GnomeSession* Gnome::session_ = nullptr;

// The first screenshot asks "Allow Applications to Take Screenshots?"; the
// user thinks a while before allowing it, and the program, waiting all
// along, shows the overlay then; the drag gives the wallpaper's pixels
// exactly. Nothing of anyone else's opens when the program starts, and the
// question is the Shell's own dialog, no window.
TEST_F(Gnome, FirstUseQuestionAnsweredLateStillGivesTheCapture) {
  ScreenshotPermission("");
  PrepareCapture({}, folder_.Path());
  session_->MoveTo(1900, 20);
  auto program = StartRunning();
  ASSERT_TRUE(WaitUntil([&] { return ProgramLog().find(kNoTrayLine) != std::string::npos; })) << ProgramLog();
  EXPECT_EQ(session_->Windows(), std::vector<std::string>{});

  Arm();
  ASSERT_TRUE(DialogWith("Allow")) << session_->Log() << ProgramLog();
  EXPECT_EQ(session_->Windows(), std::vector<std::string>{});
  // The user reads the question and thinks before answering: the point of
  // this case, not a wait for something to happen.
  std::this_thread::sleep_for(std::chrono::seconds(15));
  ASSERT_TRUE(session_->ClickDialogButton("Allow"));
  ASSERT_NO_THROW({
    WaitFor({1500, 900}, [](Pixel p) { return Dimmed(p, 1500, 900); }, "the first monitor dims its picture");
    DragAndConfirm(*session_, 0, Waiter());
  });
  ExpectSelectionFile(folder_.Path(), PatternAt, ProgramLog());
  Quit(*program);
}

// Refused, by the user's Deny in the question or by the answer the desktop
// remembers: nothing is shown, and the user is told why through the
// desktop's notifications (the Shell's) and on stderr.
TEST_F(Gnome, RefusedScreenshotShowsNothingAndSaysWhy) {
  struct Case {
    const char* name;
    std::string remembered;  // the permission store's answer before arming
    const char* button;      // the user's answer to the question, if asked
  };
  for (const Case& c : {Case{"the user denies", "", "Deny"}, Case{"the desktop remembers no", "no", nullptr}}) {
    SCOPED_TRACE(c.name);
    ScreenshotPermission(c.remembered);
    session_->MoveTo(1900, 20);
    auto program = StartRunning();
    const std::size_t said = Said(kRefusal);
    const std::size_t printed = Count(ProgramLog(), "vorneka: " + kRefusal + "\n");
    Arm();
    if (c.button != nullptr) {
      ASSERT_TRUE(DialogWith(c.button)) << session_->Log() << ProgramLog();
      ASSERT_TRUE(session_->ClickDialogButton(c.button));
    }
    EXPECT_TRUE(WaitUntil([&] { return Said(kRefusal) == said + 1; }))
        << Notified();
    EXPECT_TRUE(WaitUntil([&] { return Count(ProgramLog(), "vorneka: " + kRefusal + "\n") == printed + 1; }))
        << ProgramLog();
    EXPECT_EQ(session_->DialogButtons(), std::vector<std::string>{});
    EXPECT_EQ(session_->Windows(), std::vector<std::string>{});
    EXPECT_TRUE(Clear(session_->PixelAt(1500, 900), 1500, 900)) << "the screen is not dimmed";
    Quit(*program);
  }
}

// Two monitors, "Снимать на всех мониторах" off: the portal's picture
// covers both; the overlay on the second one (where the pointer is) dims
// and captures that monitor's own pixels, and the first monitor stays as
// it was, every pixel of it below the top bar and its banners.
TEST_F(Gnome, OverlayOnTheSecondMonitorCapturesItsPixels) {
  ScreenshotPermission("yes");
  PrepareCapture({}, folder_.Path(), "AllMonitors=0\r\n");
  ToTheSecondMonitor();
  auto program = StartRunning();
  ASSERT_NO_THROW({
    Arm();
    WaitFor({kLeft + 1500, 900}, [](Pixel p) { return Dimmed(p, 1500 + kShift, 900 + kShift); },
            "the second monitor dims its own picture");
    EXPECT_EQ(Altered(*session_, {0, 200, kWidth, kHeight - 200}, PatternAt), 0) << "the first monitor is not untouched";
    DragAndConfirm(*session_, kLeft, Waiter());
  });
  ExpectSelectionFile(folder_.Path(), SecondPatternAt, ProgramLog());
  Quit(*program);
}

// "Снимать на всех мониторах" on: one arming dims both monitors, each its
// own part of the portal's picture; a drag on the second gives its pixels
// exactly, and a drag from the first across the edge stops at it, giving
// the first's pixels up to its last column.
TEST_F(Gnome, EveryMonitorIsDimmedAndCapturedWithTheSettingOn) {
  ScreenshotPermission("yes");
  PrepareCapture({}, folder_.Path(), "AllMonitors=1\r\n");
  ToTheSecondMonitor();
  auto program = StartRunning();
  ASSERT_NO_THROW({
    Arm();
    WaitFor({1500, 900}, [](Pixel p) { return Dimmed(p, 1500, 900); }, "the first monitor dims its picture");
    WaitFor({kLeft + 1500, 900}, [](Pixel p) { return Dimmed(p, 1500 + kShift, 900 + kShift); },
            "the second monitor dims its own picture");
    DragAndConfirm(*session_, kLeft, Waiter());
  });
  ExpectSelectionFile(folder_.Path(), SecondPatternAt, ProgramLog());
  ASSERT_NO_THROW({
    // Armed again once the overlay is seen gone: armed at once, the
    // desktop's picture may still hold the last overlay on GNOME Shell.
    WaitFor({1500, 900}, [](Pixel p) { return Clear(p, 1500, 900); }, "the overlay goes");
    Arm();
    WaitFor({1500, 900}, [](Pixel p) { return Dimmed(p, 1500, 900); }, "the first monitor dims its picture");
    DragAcrossTheEdge(*session_, kLeft, Waiter());
  });
  ExpectSelectionFile(folder_.Path(), PatternAt, ProgramLog(), AcrossTheEdge(kLeft));
  Quit(*program);
}

// The desktop entry's actions reach the running copy: --settings and
// --about open their windows, --quit ends it and it writes its settings
// file. The no-tray notice comes at the first start only.
TEST_F(Gnome, DesktopActionsReachTheRunningCopy) {
  std::filesystem::remove(session_->Runtime() / ".local/state/vorneka/no-tray-notice-given");
  const std::size_t noticed = Said(kNoTrayNotice);
  auto first = StartRunning();
  ASSERT_TRUE(WaitUntil([&] { return Said(kNoTrayNotice) == noticed + 1; }))
      << Notified() << ProgramLog();
  Quit(*first);

  auto program = StartRunning();
  const std::string pid = "|" + std::to_string(program->Pid()) + "|";
  const auto windows = [&] {
    std::vector<std::string> own;
    for (const std::string& window : session_->Windows()) {
      if (window.find(pid) != std::string::npos) own.push_back(window.substr(window.find(pid) + pid.size()));
    }
    return own;
  };
  ASSERT_TRUE(WaitUntil([&] { return Count(ProgramLog(), kNoTrayLine) == 2; })) << ProgramLog();
  EXPECT_EQ(windows(), std::vector<std::string>{});
  EXPECT_EQ(StartProgram({"--settings"})->WaitForExit(kTimeout), 0);
  EXPECT_TRUE(WaitUntil([&] { return windows().size() == 1; })) << session_->Log() << ProgramLog();
  EXPECT_EQ(StartProgram({"--about"})->WaitForExit(kTimeout), 0);
  EXPECT_TRUE(WaitUntil([&] { return windows().size() == 2; })) << session_->Log() << ProgramLog();
  std::vector<std::string> titles = windows();
  std::sort(titles.begin(), titles.end());
  EXPECT_EQ(titles, (std::vector<std::string>{"Настройки", "О программе"}));

  std::filesystem::remove(folder_.Path() / "Settings.ini");
  Quit(*program);
  EXPECT_TRUE(std::filesystem::exists(folder_.Path() / "Settings.ini"));
  EXPECT_EQ(Said(kNoTrayNotice), noticed + 1) << Notified();
}

// Every monitor at scale 2: the overlay and the capture work in physical
// pixels, so the drag (100, 100) -> (300, 200) of physical pixels gives
// exactly the wallpaper's 199 x 99 pixels there, nothing blurred or offset.
TEST_F(Gnome, AtScale2TheCaptureHoldsThePhysicalPixels) {
  ScreenshotPermission("yes");
  PrepareCapture({}, folder_.Path());
  session_->MoveTo(1900, 900);
  ASSERT_NO_THROW(session_->SetScale(2));
  struct Back {
    ~Back() { session_->SetScale(1); }
  } back;
  auto program = StartRunning();
  ASSERT_NO_THROW({
    WaitFor({kWidth - 2, kHeight - 2}, [](Pixel p) { return Clear(p, kWidth - 2, kHeight - 2); },
            "the wallpaper is drawn again at scale 2");
    Arm();
    WaitFor({1501, 901}, [](Pixel p) { return Dimmed(p, 1501, 901); }, "the first monitor dims its picture");
    DragAndConfirm(*session_, 0, Waiter());
  });
  ExpectSelectionFile(folder_.Path(), PatternAt, ProgramLog());
  Quit(*program);
}

}  // namespace
}  // namespace vorneka::e2e
