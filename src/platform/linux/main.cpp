// The entry point of the vorneka program on Linux: refuses a second copy in
// the user's session, creates the forms with the overlay hidden and runs
// the event loop until the main form closes. The exit code is 0 both for a
// refused copy and for a normal end; 1 when no display can be reached or
// the running copy does not answer `--capture`.
//
// `vorneka --capture` arms the overlay as the capture hot key does: in the
// running copy, through the single-instance channel (the command then ends
// with 0), or, when none runs, in the copy it starts. Desktops without a
// global key grab bind their own shortcut to it.
#include <QApplication>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QSystemTrayIcon>
#include <QTimer>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "core/Settings.h"
#include "core/TextCodec.h"
#include "forms/App/SingleInstance.h"
#include "platform/linux/common/DisplayChoice.h"
#include "platform/linux/common/InstanceChannel.h"
#ifdef VORNEKA_WAYLAND
#include "platform/linux/wayland/WaylandProgramShell.h"
#endif
#include "platform/linux/common/ExecutableLocation.h"
#include "platform/linux/common/InstanceLock.h"
#include "platform/linux/x11/ProgramShell.h"
#include "platform/linux/common/QtText.h"
#include "platform/linux/common/SessionEnd.h"
#include "platform/linux/x11/XDisplay.h"

namespace {

using vorneka::ToQString;

// The warning of a refused second copy. The text's CR LF is a Windows line
// break; Qt breaks lines at LF.
void WarnSecondCopy() {
  QString text = ToQString(vorneka::kSingleInstanceText);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QMessageBox box(QMessageBox::Warning, ToQString(vorneka::kSingleInstanceCaption), text, QMessageBox::Ok);
  box.exec();
}

bool HasArgument(int argc, char** argv, const char* wanted) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], wanted) == 0) return true;
  }
  return false;
}

#ifdef VORNEKA_WAYLAND
constexpr bool kWaylandBuilt = true;
#else
constexpr bool kWaylandBuilt = false;
#endif

// Qt's loop, with the capture requests of later copies served and the
// overlay armed at once when this copy was started with --capture.
template <typename Program>
int RunLoop(Program& program, std::optional<vorneka::linuxshell::InstanceChannelServer>& channel, bool capture) {
  namespace shell = vorneka::linuxshell;
  // Arming as the hot key does, once the running handler has returned.
  const auto arm = [&program] {
    QTimer::singleShot(0, [&program] {
      program.Errors().Run([&program] { program.Background().WMHotKey(vorneka::Settings.HotKey2); });
    });
  };
  std::optional<QSocketNotifier> requests;
  if (channel && channel->Fd() >= 0) {
    requests.emplace(channel->Fd(), QSocketNotifier::Read);
    QObject::connect(&*requests, &QSocketNotifier::activated, [&] {
      const std::optional<std::string> request = channel->Accept();
      if (!request) return;
      const bool known = *request == shell::kCaptureRequest;
      // Answered before arming: an error box the arming may show must not
      // keep the asking command waiting.
      channel->Answer(known ? shell::kDoneAnswer : "unknown request");
      if (known) arm();
    });
  }
  if (capture) arm();
  // The session's end writes the settings as "Выход" does, then the loop
  // ends and the program's objects give back what they hold.
  const vorneka::linuxshell::SessionEnd sessionEnd([&program] { program.Background().WriteSettingsAtSessionEnd(); });
  return QApplication::exec();
}

// This copy's life once Qt is up: the refused copy's warning, or the
// program on the display chosen; every object of the program is gone when
// it returns.
int RunCopy(const vorneka::linuxshell::InstanceLock& lock, const std::string& channelPath,
            [[maybe_unused]] const vorneka::linuxshell::DisplayEnvironment& environment,
            [[maybe_unused]] bool wayland, bool capture) {
  using namespace vorneka;
  using namespace vorneka::linuxshell;
  namespace shell = vorneka::linuxshell;

  if (lock.GetState() == InstanceLock::State::kHeldByOther) {
    WarnSecondCopy();
    return 0;
  }
  std::optional<shell::InstanceChannelServer> channel;
  if (lock.GetState() == InstanceLock::State::kHeld) channel.emplace(channelPath);
  const ExecutableLocation exe = ReadExecutableLocation();

#ifdef VORNEKA_WAYLAND
  if (wayland) {
    const std::unique_ptr<shell::WaylandConnection> connection = shell::WaylandConnection::Open();
    if (!connection) {
      std::fprintf(stderr, "vorneka: the Wayland compositor at WAYLAND_DISPLAY=%s lacks what the program needs\n",
                   environment.waylandDisplay.value_or("").c_str());
      return 1;
    }
    shell::WaylandProgramShell program(*connection, exe.folder, exe.fileName);
    program.CreateForms();
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
      // Said once, here: without a tray host the desktop's shortcut is the way in.
      std::fprintf(stderr,
                   "vorneka: no system tray (StatusNotifierItem host) in this session; the program runs on, "
                   "and 'vorneka --capture' arms the overlay\n");
    }
    return RunLoop(program, channel, capture);
  }
#endif

  const std::unique_ptr<x11::XDisplay> display = x11::XDisplay::Open();
  if (!display) {
    std::fprintf(stderr, "vorneka: cannot open the X display\n");
    return 1;
  }
  x11::ProgramShell program(*display, exe.folder, exe.fileName);
  program.CreateForms();
  return RunLoop(program, channel, capture);
}

// Qt 6.4's Wayland plugin can hang in its own teardown: the display's
// destructor waits for its event thread, which waits for a read the main
// thread began and never ends (a refused second copy stopped there on
// Debian 12 under load). By then the program's own objects are gone and
// nothing is left that the system does not release, so a Wayland run ends
// here, without that teardown.
int EndQt(int status) {
  if (QGuiApplication::platformName() == QLatin1String("wayland")) {
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vorneka;
  using namespace vorneka::linuxshell;

  // Screen-sized buffers live only while the overlay is up. glibc raises its
  // mmap threshold to the size of each large block freed, after which the
  // next ones come from the heap and stay resident when freed; a fixed
  // threshold keeps every large block mapped and gives it back on free.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);

  namespace shell = vorneka::linuxshell;
  const bool capture = HasArgument(argc, argv, "--capture");

  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  const InstanceLock lock(runtimeDir != nullptr ? runtimeDir : "", ToUtf8(kSingleInstanceName));
  const std::string channelPath = shell::InstanceChannelPath(lock.Path());
  if (lock.GetState() == InstanceLock::State::kHeldByOther && capture) {
    if (shell::AskRunningCopy(channelPath, shell::kCaptureRequest, std::chrono::seconds(5)) == shell::kDoneAnswer) {
      return 0;
    }
    std::fprintf(stderr, "vorneka: the running copy did not answer the capture request\n");
    return 1;
  }

  // Qt aborts without a display; say plainly what is missing instead.
  const shell::DisplayEnvironment environment = shell::ReadDisplayEnvironment();
  const shell::DisplayChoice choice = shell::ChooseDisplay(
      environment,
      {[&] { return shell::WaylandSocketAnswers(environment, runtimeDir ? std::optional<std::string>(runtimeDir)
                                                                        : std::nullopt); },
       [] { return shell::XDisplayAnswers(); }},
      kWaylandBuilt);
  if (choice.backend == shell::DisplayBackend::kNone) {
    std::fprintf(stderr, "%s\n", choice.message.c_str());
    return 1;
  }
  const bool wayland = choice.backend == shell::DisplayBackend::kWayland;

  // The shell talks to the display itself; Qt must use the same one. In a
  // Wayland session without Qt's Wayland plugin, Qt's windows (tray,
  // dialogs) may still go through Xwayland.
  qputenv("QT_QPA_PLATFORM", wayland ? "wayland;xcb" : "xcb");
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);  // closing a dialog does not end the program
  return EndQt(RunCopy(lock, channelPath, environment, wayland, capture));
}
