// The command line end to end: `vorneka --capture` on a virtual display
// arms the running copy's overlay (or starts a copy that arms at once),
// whatever other users put in /tmp and however many silent connections
// wait; --help, --version and a mistyped option are answered without any
// display; and a program with no display to reach says so in one line and
// ends with a non-zero status instead of aborting.
#include <X11/keysym.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "e2e/linux/ChildProcess.h"
#include "e2e/linux/Desktop.h"
#include "e2e/linux/PictureFiles.h"
#include "e2e/linux/ProgramUnderTest.h"
#include "e2e/linux/Wait.h"
#include "forms/App/CommandLine.h"

namespace vorneka::e2e {
namespace {

bool OverlayShown(Desktop& desktop) {
  return desktop.FindWindow([&](Window w) { return desktop.ClassName(w) == "Vorneka"; }).has_value();
}

// The program's output without the no-tray notice, which names the program
// too (these displays have no tray): what else names it is a warning.
std::string LogBesideNoTrayNotice(const std::string& log) {
  std::string rest;
  for (std::size_t at = 0; at < log.size();) {
    std::size_t end = log.find('\n', at);
    end = end == std::string::npos ? log.size() : end + 1;
    const std::string line = log.substr(at, end - at);
    if (line.find("Ворнека работает") == std::string::npos) rest += line;
    at = end;
  }
  return rest;
}

// A dialog of process pid captioned caption is on the display.
bool DialogShown(Desktop& desktop, pid_t pid, const std::string& caption) {
  return desktop
      .FindWindow([&](Window w) {
        return desktop.Pid(w) == pid && desktop.Name(w) == caption && !desktop.OverrideRedirect(w);
      })
      .has_value();
}

// A copy of the program running on a display of its own.
class RunningCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    vorneka = program.StartAndWaitReady(desktop);
    ASSERT_TRUE(vorneka->Running()) << program.Log();
  }

  VirtualDisplay display;
  Desktop desktop{display};
  ProgramUnderTest program{display};
  std::unique_ptr<ChildProcess> vorneka;
};

// The running copy arms, the command ends with 0 and starts nothing else;
// Esc closes the overlay as after the hot key, and the command arms again.
TEST_F(RunningCopy, CaptureArmsItAndEndsWithZero) {
  for (int round = 0; round < 2; ++round) {
    const auto command = program.Start({"--capture"});
    EXPECT_EQ(command->WaitForExit(kTimeout), 0) << program.Log();
    ASSERT_TRUE(WaitUntil([&] { return OverlayShown(desktop); })) << program.Log();
    desktop.Tap({XK_Escape});
    ASSERT_TRUE(WaitUntil([&] { return !OverlayShown(desktop); })) << program.Log();
  }
  EXPECT_TRUE(vorneka->Running());
  EXPECT_EQ(LogBesideNoTrayNotice(program.Log()).find("Ворнека"), std::string::npos) << "no second-copy warning";
}

// The desktop entry's actions: --settings and --about open the running
// copy's dialogs, and --quit ends it as the tray's "Выход" does, writing
// the settings file; each command ends with 0 and starts nothing else.
TEST_F(RunningCopy, SettingsAboutAndQuitReachIt) {
  ASSERT_FALSE(std::filesystem::exists(program.SettingsFile()));
  for (const auto& [option, caption] : {std::pair{"--settings", "Настройки"}, std::pair{"--about", "О программе"}}) {
    const auto command = program.Start({option});
    EXPECT_EQ(command->WaitForExit(kTimeout), 0) << option << "\n" << program.Log();
    EXPECT_TRUE(WaitUntil([&] { return DialogShown(desktop, vorneka->Pid(), caption); }))
        << option << "\n" << program.Log();
  }
  const auto command = program.Start({"--quit"});
  EXPECT_EQ(command->WaitForExit(kTimeout), 0) << program.Log();
  EXPECT_EQ(vorneka->WaitForExit(kTimeout), 0) << program.Log();
  const std::vector<std::uint8_t> bytes = ReadBytes(program.SettingsFile());
  const std::string ini(bytes.begin(), bytes.end());
  EXPECT_EQ(ini.rfind("[Main]\r\nAutoRun=0\r\n", 0), 0u) << ini;
  EXPECT_EQ(LogBesideNoTrayNotice(program.Log()).find("Ворнека"), std::string::npos) << "no second-copy warning";
}

// With no copy running, --settings and --about become the program with
// that dialog open, and the copy then takes --quit.
TEST(CaptureCommand, SettingsAndAboutStartACopyWithTheDialogOpen) {
  for (const auto& [option, caption] : {std::pair{"--settings", "Настройки"}, std::pair{"--about", "О программе"}}) {
    VirtualDisplay display;
    Desktop desktop(display);
    ProgramUnderTest program(display);
    const auto vorneka = program.Start({option});
    EXPECT_TRUE(WaitUntil([&] { return DialogShown(desktop, vorneka->Pid(), caption); }))
        << option << "\n" << program.Log();
    EXPECT_TRUE(vorneka->Running()) << option;
    const auto quit = program.Start({"--quit"});
    EXPECT_EQ(quit->WaitForExit(kTimeout), 0) << option << "\n" << program.Log();
    EXPECT_EQ(vorneka->WaitForExit(kTimeout), 0) << option << "\n" << program.Log();
  }
}

// With no copy running the command becomes the program, with its overlay
// armed at once; it then holds the channel, so the next command arms it.
TEST(CaptureCommand, StartsACopyThatArmsAtOnce) {
  VirtualDisplay display;
  Desktop desktop(display);
  ProgramUnderTest program(display);
  const auto vorneka = program.Start({"--capture"});
  ASSERT_TRUE(WaitUntil([&] { return OverlayShown(desktop); })) << program.Log();
  desktop.Tap({XK_Escape});
  ASSERT_TRUE(WaitUntil([&] { return !OverlayShown(desktop); })) << program.Log();
  EXPECT_TRUE(vorneka->Running());

  const auto command = program.Start({"--capture"});
  EXPECT_EQ(command->WaitForExit(kTimeout), 0) << program.Log();
  EXPECT_TRUE(WaitUntil([&] { return OverlayShown(desktop); })) << program.Log();
}

// A socket connected to path that never says anything; -1 when refused.
int SilentConnection(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
  close(fd);
  return -1;
}

// Peers that connect to the running copy and say nothing (a stuck script,
// a half-started copy) cost it no time: the command still arms within the
// 5 s it promises, though each silent peer is kept for a second.
TEST_F(RunningCopy, SilentConnectionsDoNotSilenceItsChannel) {
  const std::string socketPath = (program.RuntimeFolder() / "VornekaInstanceLock.socket").string();
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(socketPath); })) << program.Log();

  std::vector<int> silent;
  for (int i = 0; i < 10; ++i) {
    const int fd = SilentConnection(socketPath);
    if (fd >= 0) silent.push_back(fd);
  }
  ASSERT_GE(silent.size(), 6u);
  const auto command = program.Start({"--capture"});
  EXPECT_EQ(command->WaitForExit(kTimeout), 0) << program.Log();
  EXPECT_TRUE(WaitUntil([&] { return OverlayShown(desktop); })) << program.Log();
  for (const int fd : silent) close(fd);
}

// Another user's process that plants names in the shared /tmp and holds on
// to them (an open lock, a listening socket) until the test ends.
class Planter {
 public:
  static constexpr uid_t kUser = 65534;  // nobody

  explicit Planter(const std::function<void()>& plant) {
    int ready[2];
    if (pipe(ready) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      // Only system calls from here on: the test has threads.
      close(ready[0]);
      if (setgroups(0, nullptr) != 0 || setgid(kUser) != 0 || setuid(kUser) != 0) _exit(1);
      umask(0);
      plant();
      if (write(ready[1], "x", 1) != 1) _exit(1);
      for (;;) pause();
    }
    close(ready[1]);
    pollfd p{ready[0], POLLIN, 0};
    char c = 0;
    ok_ = poll(&p, 1, int(kTimeout.count())) == 1 && read(ready[0], &c, 1) == 1;
    close(ready[0]);
  }
  ~Planter() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Planter(const Planter&) = delete;
  Planter& operator=(const Planter&) = delete;
  bool Ok() const { return ok_; }

 private:
  pid_t pid_ = -1;
  bool ok_ = false;
};

// Without XDG_RUNTIME_DIR (su, some display managers, containers) the lock
// and the socket go to a folder of the user's own in /tmp. What another user
// plants in /tmp beforehand, at the names a copy once used there or at that
// folder's own name, neither stops the program, nor lets a second copy run
// beside it, nor keeps --capture from arming it.
TEST(CaptureCommand, NamesPlantedInTmpByAnotherUser) {
  if (geteuid() != 0) GTEST_SKIP() << "two users' files need root to set up";
  VirtualDisplay display;
  Desktop desktop(display);
  ProgramUnderTest program(display);
  const uid_t uid = program.RunAsTestUser();
  program.AddEnvironment("XDG_RUNTIME_DIR");
  const std::string own = "/tmp/vorneka-" + std::to_string(uid);
  const std::string oldLock = "/tmp/VornekaInstanceLock-" + std::to_string(uid);
  const std::string oldSocket = oldLock + ".socket";
  const auto clean = [&] {
    for (const auto& path : {own, oldLock, oldSocket}) std::filesystem::remove_all(path);
  };
  clean();

  // One copy runs, takes --capture, and refuses a second copy.
  const auto oneCopy = [&](const char* what) {
    const auto vorneka = program.StartAndWaitReady(desktop);
    ASSERT_TRUE(vorneka->Running()) << what << "\n" << program.Log();
    const auto command = program.Start({"--capture"});
    EXPECT_EQ(command->WaitForExit(kTimeout), 0) << what << "\n" << program.Log();
    ASSERT_TRUE(WaitUntil([&] { return OverlayShown(desktop); })) << what << "\n" << program.Log();
    desktop.Tap({XK_Escape});
    ASSERT_TRUE(WaitUntil([&] { return !OverlayShown(desktop); })) << what << "\n" << program.Log();
    const auto second = program.Start();
    ASSERT_TRUE(DismissSecondCopyWarning(desktop, *second)) << what << "\n" << program.Log();
    EXPECT_EQ(second->WaitForExit(kTimeout), 0) << what;
    EXPECT_TRUE(vorneka->Running()) << what;
    struct stat info {};
    ASSERT_EQ(lstat(own.c_str(), &info), 0) << what;
    EXPECT_TRUE(S_ISDIR(info.st_mode) && info.st_uid == uid && (info.st_mode & 07777) == 0700) << what;
  };

  {
    // A lock file everybody may open, locked, and a socket that listens.
    const std::string lock = oldLock, socketPath = oldSocket;
    const Planter planter([&] {
      const int fd = open(lock.c_str(), O_RDWR | O_CREAT, 0666);
      if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
      const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
      if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(listener, 8) != 0)
        _exit(1);
    });
    ASSERT_TRUE(planter.Ok());
    oneCopy("another user's locked 0666 file and listening socket");
  }
  clean();
  {
    // A lock file only its owner may write to, not locked.
    const std::string lock = oldLock;
    const Planter planter([&] {
      if (open(lock.c_str(), O_RDWR | O_CREAT, 0644) < 0) _exit(1);
    });
    ASSERT_TRUE(planter.Ok());
    oneCopy("another user's 0644 file");
  }
  clean();
  {
    // The folder's own name, taken first: the program says so and runs,
    // without its guard.
    const std::string folder = own;
    const Planter planter([&] {
      if (mkdir(folder.c_str(), 0777) != 0) _exit(1);
    });
    ASSERT_TRUE(planter.Ok());
    const auto vorneka = program.StartAndWaitReady(desktop);
    EXPECT_TRUE(vorneka->Running()) << program.Log();
    EXPECT_NE(program.Log().find("vorneka: " + own + " is owned by user id 65534"), std::string::npos)
        << program.Log();
    EXPECT_TRUE(std::filesystem::is_empty(own)) << "nothing of ours in another user's folder";
  }
  clean();
}

// Started with no display to reach: --help, --version and a command line
// not understood are answered before any display is looked for (and before
// the single-instance lock is taken); a plain start says in one line what
// it tried and ends with 1, not by a signal (so no core file).
struct NoDisplayCase {
  const char* name;
  std::vector<std::string> environment;
  std::vector<std::string> arguments;
  int status;
  std::string output;  // stdout and stderr together
  bool locks;          // the single-instance lock was taken
};

void PrintTo(const NoDisplayCase& c, std::ostream* out) { *out << c.name; }

class NoDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplay, AnswersOrOneLine) {
  const NoDisplayCase& c = GetParam();
  VirtualDisplay unused;  // ProgramUnderTest wants one; its name is taken away below
  ProgramUnderTest program(unused);
  for (const auto& entry : c.environment) program.AddEnvironment(entry);
  const auto vorneka = program.Start(c.arguments);
  EXPECT_EQ(vorneka->WaitForExit(kTimeout), c.status) << program.Log();
  EXPECT_EQ(program.Log(), c.output);
  EXPECT_EQ(std::filesystem::exists(program.RuntimeFolder() / "VornekaInstanceLock"), c.locks);
}

const std::vector<std::string> kNothingSet{"DISPLAY", "WAYLAND_DISPLAY"};

INSTANTIATE_TEST_SUITE_P(
    Environments, NoDisplay,
    ::testing::Values(
        NoDisplayCase{"NothingSet", kNothingSet, {}, 1,
                      "vorneka: no graphical session found (tried WAYLAND_DISPLAY (unset), DISPLAY (unset))\n", true},
        NoDisplayCase{"NothingAnswers", {"DISPLAY=:987", "WAYLAND_DISPLAY=wayland-987"}, {}, 1,
                      "vorneka: no graphical session found (tried WAYLAND_DISPLAY=wayland-987, DISPLAY=:987)\n", true},
        NoDisplayCase{"Help", kNothingSet, {"--help"}, 0, UsageText(), false},
        NoDisplayCase{"Version", kNothingSet, {"--version"}, 0, VersionText(), false},
        NoDisplayCase{"HelpWinsOverCapture", kNothingSet, {"--capture", "--help"}, 0, UsageText(), false},
        // Nothing runs to be ended: no copy is started, so no display is looked for.
        NoDisplayCase{"QuitWithNoCopyRunning", kNothingSet, {"--quit"}, 0, "", true},
        NoDisplayCase{"TwoRequests", kNothingSet, {"--settings", "--quit"}, 2,
                      "vorneka: options '--settings' and '--quit' cannot be given together\n" + UsageText(), false},
        NoDisplayCase{"Mistyped", kNothingSet, {"--captur"}, 2, "vorneka: unknown option '--captur'\n" + UsageText(),
                      false},
        NoDisplayCase{"Stray", kNothingSet, {"capture"}, 2,
                      "vorneka: unexpected argument 'capture'\n" + UsageText(), false}),
    [](const ::testing::TestParamInfo<NoDisplayCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorneka::e2e
