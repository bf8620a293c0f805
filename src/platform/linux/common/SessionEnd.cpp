// See SessionEnd.h.
#include "platform/linux/common/SessionEnd.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>

#include "core/Error.h"
#include "core/TextCodec.h"

namespace vorneka::linuxshell {

namespace {

// Shared with the signal handler, which cannot reach an object. The pipe is made once per process
// and reused by any later SessionEnd.
int g_pipe[2] = {-1, -1};

void OnSignal(int) {
  // Only async-signal-safe calls here.
  const int saved = errno;
  const char byte = 1;
  // The pipe is non-blocking, so a full pipe drops the byte instead of stalling the handler; a
  // byte already waiting still wakes the loop.
  [[maybe_unused]] const ssize_t written = write(g_pipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

SessionEnd::SessionEnd(std::function<void()> writeSettings) : writeSettings_(std::move(writeSettings)) {
  if (g_pipe[0] < 0 && pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    std::perror("vorneka: session end pipe");
  }
  // Without a pipe no handler is installed, so these signals keep their default action.
  if (g_pipe[0] >= 0) {
    notifier_ = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
      char bytes[16];
      // Every byte is drained, so several signals lead to one wake-up and the notifier does not
      // fire again for old bytes.
      while (read(g_pipe[0], bytes, sizeof bytes) > 0) {
      }
      End();
    });
    struct sigaction action{};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) sigaction(signal, &action, nullptr);
  }
  // Only a GUI application has a session manager; otherwise only the signals end the program.
  if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QObject::connect(gui, &QGuiApplication::commitDataRequest, [this](QSessionManager&) { End(); });
  }
}

// Signals get their default action back; the pipe stays open for a later instance.
SessionEnd::~SessionEnd() {
  struct sigaction action{};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) sigaction(signal, &action, nullptr);
}

void SessionEnd::End() {
  // A signal and a session request may both arrive; the flag keeps the settings from being written
  // twice.
  if (ended_) return;
  ended_ = true;
  try {
    writeSettings_();
  } catch (const Error& error) {
    std::fprintf(stderr, "vorneka: %s\n", ToUtf8(error.Text()).c_str());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vorneka: %s\n", error.what());
  }
  // Every event loop ends (also a dialog's or the folder chooser's); the
  // program's objects then release the key grabs as at "Выход".
  QCoreApplication::exit(0);
}

}  // namespace vorneka::linuxshell
