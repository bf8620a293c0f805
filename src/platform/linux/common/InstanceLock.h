// The single-instance guard: an exclusive lock on a file named after the
// program's fixed lock name, in a folder only the user can use. The lock
// belongs to the open file, so the system releases it whenever the process
// ends, however it ends, and the next copy can start.
#pragma once

#include <sys/types.h>

#include <string>

namespace vorneka::linuxshell {

// The folder of the lock file and of the channel's socket. Another user
// must not be able to put anything there: a file of theirs could hold the
// lock (no copy starts), refuse it (every copy starts) or answer for the
// program (its --capture never arrives).
struct InstanceFolder {
  std::string path;     // empty when no folder is fit
  std::string problem;  // when path is empty: why, as one line for stderr
};

// $XDG_RUNTIME_DIR (runtimeDir; empty when unset) when it is an absolute
// folder of uid's with mode 0700. Otherwise <tmpRoot>/vorneka-<uid> (tmpRoot
// is /tmp but in tests), made with mode 0700 when missing and used only when
// it is, without following a link, a folder of uid's with mode 0700: a name
// in /tmp can be taken by anyone first.
InstanceFolder ChooseInstanceFolder(const std::string& runtimeDir, const std::string& tmpRoot, uid_t uid);

class InstanceLock {
 public:
  enum class State {
    kHeld,          // this process is the one copy
    kHeldByOther,   // another copy runs in this session
    kUnavailable,   // no lock could be made; run without the guard
  };

  // The lock file `name` in folder (kUnavailable when folder has no path).
  InstanceLock(const InstanceFolder& folder, const std::string& name);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  State GetState() const { return state_; }
  const std::string& Path() const { return path_; }
  // Why the state is kUnavailable, as one line for stderr.
  const std::string& Problem() const { return problem_; }

 private:
  int fd_ = -1;
  State state_ = State::kUnavailable;
  std::string path_;
  std::string problem_;
};

}  // namespace vorneka::linuxshell
