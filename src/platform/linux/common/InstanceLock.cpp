// See InstanceLock.h.
#include "platform/linux/common/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vorneka::linuxshell {
namespace {

constexpr const char* kUnguarded = "; the program runs without its single-instance guard";

// What makes info unfit for a folder of uid's alone; empty when it is fit.
std::string FolderFault(const struct stat& info, uid_t uid) {
  if (S_ISLNK(info.st_mode)) return "a symbolic link";
  if (!S_ISDIR(info.st_mode)) return "not a folder";
  if (info.st_uid != uid) return "owned by user id " + std::to_string(info.st_uid);
  if ((info.st_mode & 07777) != 0700) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", unsigned(info.st_mode & 07777));
    return std::string("mode ") + mode + ", not 0700";
  }
  return {};
}

}  // namespace

InstanceFolder ChooseInstanceFolder(const std::string& runtimeDir, const std::string& tmpRoot, uid_t uid) {
  struct stat info {};
  // The user's own variable may name its folder through a link; what counts
  // is whose the folder is and who may use it.
  if (!runtimeDir.empty() && runtimeDir.front() == '/' && stat(runtimeDir.c_str(), &info) == 0 &&
      FolderFault(info, uid).empty()) {
    return {runtimeDir, {}};
  }
  const std::string path = tmpRoot + "/vorneka-" + std::to_string(uid);
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    return {{}, "vorneka: cannot make the folder " + path + ": " + std::strerror(errno) + kUnguarded};
  }
  // The folder's checks see the name itself, not what a link there names:
  // /tmp is sticky, so a folder of ours there stays ours.
  if (lstat(path.c_str(), &info) != 0) {
    return {{}, "vorneka: cannot read the folder " + path + ": " + std::strerror(errno) + kUnguarded};
  }
  const std::string fault = FolderFault(info, uid);
  if (!fault.empty()) {
    return {{}, "vorneka: " + path + " is " + fault + ", so other users could reach the program there" + kUnguarded +
                    " (remove it, or set XDG_RUNTIME_DIR)"};
  }
  return {path, {}};
}

InstanceLock::InstanceLock(const InstanceFolder& folder, const std::string& name) {
  if (folder.path.empty()) {
    problem_ = folder.problem;
    return;
  }
  path_ = folder.path + "/" + name;
  // The file's content is never written; only its lock matters. The folder
  // is the user's, but what is found there is still checked before its lock
  // counts, and no link is followed.
  fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    problem_ = "vorneka: cannot open the lock file " + path_ + ": " + std::strerror(errno) + kUnguarded;
    return;
  }
  struct stat info {};
  if (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != getuid()) {
    problem_ = "vorneka: the lock file " + path_ + " is not a file of this user's" + kUnguarded;
    return;
  }
  if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    state_ = State::kHeld;
    return;
  }
  if (errno == EWOULDBLOCK) {
    state_ = State::kHeldByOther;
    return;
  }
  problem_ = "vorneka: cannot lock " + path_ + ": " + std::strerror(errno) + kUnguarded;
}

InstanceLock::~InstanceLock() {
  // Kept open for the process's life; closing releases the lock.
  if (fd_ >= 0) close(fd_);
}

}  // namespace vorneka::linuxshell
