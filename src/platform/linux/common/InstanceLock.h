// The single-instance guard: an exclusive lock on a file named after the
// program's fixed lock name in the user's runtime directory. The lock belongs
// to the open file, so the system releases it whenever the process ends,
// however it ends, and the next copy can start.
#pragma once

#include <string>

namespace vorneka::linuxshell {

class InstanceLock {
 public:
  enum class State {
    kHeld,          // this process is the one copy
    kHeldByOther,   // another copy runs in this session
    kUnavailable,   // no lock could be made; run without the guard
  };

  // runtimeDir: $XDG_RUNTIME_DIR, or empty when unset.
  InstanceLock(const std::string& runtimeDir, const std::string& name);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  State GetState() const { return state_; }
  const std::string& Path() const { return path_; }

 private:
  int fd_ = -1;
  State state_ = State::kUnavailable;
  std::string path_;
};

// Where the lock file lives: the runtime directory when it is set and is a
// directory; otherwise /tmp, with the user's id in the name so that users
// of one machine do not block each other.
std::string InstanceLockPath(const std::string& runtimeDir, const std::string& name, unsigned uid);

}  // namespace vorneka::linuxshell
