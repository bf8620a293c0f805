// See InstanceChannel.h.
#include "platform/linux/common/InstanceChannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

namespace vorneka::linuxshell {
namespace {

// Longer than any request or answer; a peer that sends more is not ours.
constexpr std::size_t kMaxLine = 64;

using Clock = std::chrono::steady_clock;

bool FillAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  return true;
}

bool PeerIsUs(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Waits until fd is ready for events or the deadline passes.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int ready = poll(&p, 1, MillisecondsLeft(deadline));
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

bool WriteLine(int fd, const std::string& text) {
  const std::string line = text + "\n";
  return send(fd, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT) == static_cast<ssize_t>(line.size());
}

// One line (without its LF) from a non-blocking socket, by the deadline.
std::optional<std::string> ReadLine(int fd, Clock::time_point deadline) {
  std::string line;
  while (line.size() < kMaxLine) {
    char c = 0;
    const ssize_t n = read(fd, &c, 1);
    if (n == 1) {
      if (c == '\n') return line;
      line.push_back(c);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd, POLLIN, deadline)) continue;
    return std::nullopt;
  }
  return std::nullopt;
}

// A connection to path made by the deadline: the socket, or -1 with errno
// telling why.
int Connect(const sockaddr_un& address, Clock::time_point deadline) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
  int error = errno;
  if (error == EINPROGRESS) {
    socklen_t size = sizeof error;
    if (WaitFor(fd, POLLOUT, deadline) && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) {
      return fd;
    }
    if (error == EINPROGRESS) error = ETIMEDOUT;
  }
  close(fd);
  errno = error;
  return -1;
}

}  // namespace

std::string InstanceChannelPath(const std::string& lockPath) { return lockPath + ".socket"; }

InstanceChannelServer::InstanceChannelServer(const std::string& path) : path_(path) {
  sockaddr_un address{};
  if (!FillAddress(path, address)) return;
  fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd_ < 0) return;
  unlink(path.c_str());  // a socket left by a copy that died; ours now, since we hold the lock
  if (bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(fd_, 8) != 0) {
    close(fd_);
    fd_ = -1;
    path_.clear();
  }
}

InstanceChannelServer::~InstanceChannelServer() {
  if (fd_ >= 0) {
    close(fd_);
    unlink(path_.c_str());
  }
}

int InstanceChannelServer::Accept() {
  if (fd_ < 0) return -1;
  const int peer = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (peer < 0) return -1;
  if (!PeerIsUs(peer)) {
    close(peer);
    return -1;
  }
  return peer;
}

InstancePeer::~InstancePeer() {
  if (fd_ >= 0) close(fd_);
}

InstancePeer::Progress InstancePeer::Read() {
  if (complete_) return Progress::kComplete;
  if (fd_ < 0) return Progress::kFailed;
  char buffer[kMaxLine];
  for (;;) {
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Progress::kWaiting;
    if (n <= 0) return Progress::kFailed;
    const char* end = static_cast<const char*>(std::memchr(buffer, '\n', std::size_t(n)));
    line_.append(buffer, end != nullptr ? std::size_t(end - buffer) : std::size_t(n));
    if (line_.size() >= kMaxLine) return Progress::kFailed;
    if (end != nullptr) {
      complete_ = true;
      return Progress::kComplete;
    }
  }
}

void InstancePeer::Answer(const std::string& answer) {
  if (fd_ < 0) return;
  WriteLine(fd_, answer);
  close(fd_);
  fd_ = -1;
}

std::optional<std::string> AskRunningCopy(const std::string& path, const std::string& request,
                                          std::chrono::milliseconds timeout) {
  sockaddr_un address{};
  if (!FillAddress(path, address)) return std::nullopt;
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    const int fd = Connect(address, deadline);
    if (fd >= 0) {
      std::optional<std::string> answer;
      // A socket in a shared folder could be another user's: tell it nothing.
      if (PeerIsUs(fd) && WriteLine(fd, request)) answer = ReadLine(fd, deadline);
      close(fd);
      return answer;
    }
    // No socket yet or a dead copy's (the copy holding the lock binds in a
    // moment), or a backlog full of connections the copy has not taken yet.
    const int error = errno;
    if ((error != ENOENT && error != ECONNREFUSED && error != EAGAIN) || Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(10, MillisecondsLeft(deadline))));
  }
}

}  // namespace vorneka::linuxshell
