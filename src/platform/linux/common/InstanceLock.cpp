// See InstanceLock.h.
#include "platform/linux/common/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vorneka::linuxshell {

std::string InstanceLockPath(const std::string& runtimeDir, const std::string& name, unsigned uid) {
  struct stat info {};
  if (!runtimeDir.empty() && runtimeDir.front() == '/' && stat(runtimeDir.c_str(), &info) == 0 &&
      S_ISDIR(info.st_mode)) {
    return runtimeDir + "/" + name;
  }
  return "/tmp/" + name + "-" + std::to_string(uid);
}

InstanceLock::InstanceLock(const std::string& runtimeDir, const std::string& name)
    : path_(InstanceLockPath(runtimeDir, name, getuid())) {
  // O_NOFOLLOW: in /tmp another user could plant a link to one of our files.
  // The file's content is never written; only its lock matters.
  fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd_ < 0) return;
  if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    state_ = State::kHeld;
    return;
  }
  if (errno == EWOULDBLOCK) state_ = State::kHeldByOther;
}

InstanceLock::~InstanceLock() {
  // Kept open for the process's life; closing releases the lock.
  if (fd_ >= 0) close(fd_);
}

}  // namespace vorneka::linuxshell
