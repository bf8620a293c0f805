// The end of the session on Linux: SIGTERM, SIGHUP and SIGINT (sent when
// the session or a terminal ends, or by a service manager) and the session
// manager's quit request. Each writes the settings file as "Выход" does and
// ends the program; a failure to write is printed to stderr (no box: no
// one may be there to close it). The signal handler only writes a byte to a
// pipe, which the event loop reads.
#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace vorneka::linuxshell {

class SessionEnd {
 public:
  // writeSettings may throw vorneka::Error; the event loop then ends with 0.
  explicit SessionEnd(std::function<void()> writeSettings);
  ~SessionEnd();
  SessionEnd(const SessionEnd&) = delete;
  SessionEnd& operator=(const SessionEnd&) = delete;

 private:
  void End();

  std::function<void()> writeSettings_;
  std::unique_ptr<QSocketNotifier> notifier_;
  bool ended_ = false;
};

}  // namespace vorneka::linuxshell
