// The entry point of the vorneka program on Linux: reads the command line,
// chooses the display (Wayland or X11) and runs the shell for it until the
// main form closes.
//
// Exit status: 0 for a normal end, for a refused second copy, for --help and
// --version, for a request (--capture, --settings, --about, --quit) the
// running copy took, and for --quit with no copy running (nothing is
// started); 1 when no display can be reached or the running copy does not
// answer a request; 2 for a command line not understood. The single-instance
// guard and the channel for the requests are InstanceGuard's
// (platform/linux/common/InstanceGuard.h).
#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "forms/App/CommandLine.h"
#include "forms/Background/TForm_Background.h"
#include "platform/linux/common/DisplayChoice.h"
#include "platform/linux/common/ExecutableLocation.h"
#include "platform/linux/common/InstanceGuard.h"
#include "platform/linux/common/LargeBlocks.h"
#include "platform/linux/common/QtTeardown.h"
#include "platform/linux/common/SessionEnd.h"
#ifdef VORNEKA_WAYLAND
#include "platform/linux/wayland/WaylandProgramShell.h"
#endif
#include "platform/linux/x11/ProgramShell.h"
#include "platform/linux/x11/XDisplay.h"

namespace {

using namespace vorneka;
using namespace vorneka::linuxshell;

#ifdef VORNEKA_WAYLAND
constexpr bool kWaylandBuilt = true;
#else
constexpr bool kWaylandBuilt = false;
#endif

// The request a copy started with action hands to the running copy; null
// for a plain start.
const char* RequestFor(CommandAction action) {
  switch (action) {
    case CommandAction::kCapture:
      return kCaptureRequest;
    case CommandAction::kSettings:
      return kSettingsRequest;
    case CommandAction::kAbout:
      return kAboutRequest;
    case CommandAction::kQuit:
      return kQuitRequest;
    default:
      return nullptr;
  }
}

// Qt's loop, with the requests of later copies served, each through the
// overlay form's entry point the tray menu uses too, and this copy's own
// request (the overlay armed, a dialog opened) carried out at once.
template <typename Program>
int RunLoop(Program& program, const InstanceGuard& guard, CommandAction startAction) {
  const auto through = [&program](void (TForm_Background::*entry)()) {
    return [&program, entry] { program.Events().Handle([&program, entry] { (program.Background().*entry)(); }); };
  };
  InstanceRequests::Actions actions{
      {kCaptureRequest, through(&TForm_Background::Arm)},
      {kSettingsRequest, through(&TForm_Background::OpenSettings)},
      {kAboutRequest, through(&TForm_Background::OpenAbout)},
      {kQuitRequest, through(&TForm_Background::Close)},
  };
  if (const char* own = RequestFor(startAction)) QTimer::singleShot(0, actions.at(own));
  const InstanceRequests requests(guard.ChannelPath(), std::move(actions));
  // The session's end writes the settings as "Выход" does, then the loop
  // ends and the program's objects give back what they hold.
  const SessionEnd sessionEnd([&program] { program.Background().WriteSettingsAtSessionEnd(); });
  return QApplication::exec();
}

// This copy's life once Qt is up: the refused copy's warning, or the
// program on the display chosen; every object of the program is gone when
// it returns.
int RunCopy(const InstanceGuard& guard, [[maybe_unused]] const DisplayEnvironment& environment,
            [[maybe_unused]] bool wayland, CommandAction startAction) {
  if (guard.AnotherCopyRuns()) {
    InstanceGuard::WarnSecondCopy();
    return 0;
  }
  const ExecutableLocation exe = ReadExecutableLocation();

#ifdef VORNEKA_WAYLAND
  if (wayland) {
    const std::unique_ptr<WaylandConnection> connection = WaylandConnection::Open();
    if (!connection) {
      std::fprintf(stderr, "vorneka: the Wayland compositor at WAYLAND_DISPLAY=%s lacks what the program needs\n",
                   environment.waylandDisplay.value_or("").c_str());
      return 1;
    }
    WaylandProgramShell program(*connection, exe.folder, exe.fileName);
    program.CreateForms();
    return RunLoop(program, guard, startAction);
  }
#endif

  const std::unique_ptr<x11::XDisplay> display = x11::XDisplay::Open();
  if (!display) {
    std::fprintf(stderr, "vorneka: cannot open the X display\n");
    return 1;
  }
  x11::ProgramShell program(*display, exe.folder, exe.fileName);
  program.CreateForms();
  return RunLoop(program, guard, startAction);
}

}  // namespace

int main(int argc, char** argv) {
  ReturnLargeBlocksWhenFreed();

  // Answered before any display is looked for.
  const Command command = ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (const std::optional<CommandAnswer> answer = AnswerWithoutRunning(command)) {
    if (answer->fault) {
      std::fprintf(stderr, "vorneka: %s\n%s", answer->lead.c_str(), answer->text.c_str());
    } else {
      std::fputs(answer->text.c_str(), stdout);
    }
    return answer->exitStatus;
  }

  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  const InstanceGuard guard(runtimeDir != nullptr ? runtimeDir : "");
  const char* request = RequestFor(command.action);
  if (request != nullptr && guard.AnotherCopyRuns()) return guard.HandOver(request);
  // Nothing runs to be ended: starting a copy only to end it would be absurd.
  if (command.action == CommandAction::kQuit) return kExitSuccess;

  // Qt aborts without a display; say plainly what is missing instead.
  const DisplayEnvironment environment = ReadDisplayEnvironment();
  const DisplayChoice choice = ChooseDisplay(
      environment,
      {[&] {
         return WaylandSocketAnswers(environment,
                                     runtimeDir ? std::optional<std::string>(runtimeDir) : std::nullopt);
       },
       [] { return XDisplayAnswers(); }},
      kWaylandBuilt);
  if (choice.backend == DisplayBackend::kNone) {
    std::fprintf(stderr, "%s\n", choice.message.c_str());
    return 1;
  }
  const bool wayland = choice.backend == DisplayBackend::kWayland;

  // The shell talks to the display itself; Qt must use the same one. In a
  // Wayland session without Qt's Wayland plugin, Qt's windows (tray,
  // dialogs) may still go through Xwayland.
  qputenv("QT_QPA_PLATFORM", wayland ? "wayland;xcb" : "xcb");
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);  // closing a dialog does not end the program
  return EndBeforeQtTeardown(RunCopy(guard, environment, wayland, command.action));
}
