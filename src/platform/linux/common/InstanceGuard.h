// One copy of the program per user, and `vorneka --capture` (--settings,
// --about, --quit) between copies: at start a copy takes the lock in its
// user's own folder (InstanceLock); a second copy either hands its request
// to the running one over the channel (InstanceChannel) and ends, or shows
// the second-copy warning. The running copy serves the channel inside Qt's
// loop (InstanceRequests).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/linux/common/InstanceChannel.h"
#include "platform/linux/common/InstanceLock.h"

class QSocketNotifier;

namespace vorneka::linuxshell {

class InstanceGuard {
 public:
  // runtimeDir: $XDG_RUNTIME_DIR, empty when unset. A folder or lock that
  // cannot be used is said on stderr; the copy then runs unguarded, since
  // refusing to run would let anyone who can plant a name in /tmp stop the
  // program.
  explicit InstanceGuard(const std::string& runtimeDir);

  bool AnotherCopyRuns() const { return lock_.GetState() == InstanceLock::State::kHeldByOther; }
  // `vorneka --capture` (--settings, --about, --quit) while another copy
  // runs: hands request (kCaptureRequest...) to it, within the 5 s the
  // command promises. The command's exit status: 0 when the running copy
  // took it; 1, said on stderr, when it did not answer.
  int HandOver(const char* request) const;
  // Where this copy, the one that holds the lock, listens; empty when it
  // does not hold it.
  std::string ChannelPath() const;

  // The warning a second copy started without a request shows before it
  // ends (Qt's application must exist).
  static void WarnSecondCopy();

 private:
  InstanceLock lock_;
};

// The running copy's end of the channel inside Qt's loop. Each connection
// is read as its bytes arrive, with a deadline of its own, and at most a
// few are open at once (more wait in the socket's backlog), so a peer that
// sends nothing costs the program nothing but a socket for a second.
class InstanceRequests {
 public:
  // actions: what each request the copy takes does (kCaptureRequest: arm,
  // ...); any other is answered as unknown. An action is called from the
  // event loop once the request is answered (an error box it may show, a
  // dialog it opens, must not keep the asking command waiting). An empty
  // path, or one where no socket can be made, serves nothing.
  using Actions = std::map<std::string, std::function<void()>>;
  InstanceRequests(const std::string& path, Actions actions);
  ~InstanceRequests();
  InstanceRequests(const InstanceRequests&) = delete;
  InstanceRequests& operator=(const InstanceRequests&) = delete;

  bool Listening() const { return server_.Fd() >= 0; }

 private:
  struct Peer;
  void AcceptWaiting();
  void Read(int fd);
  void Drop(int fd);

  InstanceChannelServer server_;
  Actions actions_;
  std::unique_ptr<QSocketNotifier> listener_;
  std::map<int, std::unique_ptr<Peer>> peers_;
};

}  // namespace vorneka::linuxshell
