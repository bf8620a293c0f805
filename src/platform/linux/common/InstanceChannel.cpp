// See InstanceChannel.h.
#include "platform/linux/common/InstanceChannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <thread>

namespace vorneka::linuxshell {
namespace {

// A slow or silent peer may hold the user-interface thread this long.
constexpr int kReadTimeoutMs = 1000;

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

// One line (without its LF), read within the timeout; the line is short.
std::optional<std::string> ReadLine(int fd, int timeoutMs) {
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (line.size() < 64) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
    char c = 0;
    const ssize_t n = read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    if (c == '\n') return line;
    line.push_back(c);
  }
  return std::nullopt;
}

bool WriteLine(int fd, const std::string& text) {
  const std::string line = text + "\n";
  return send(fd, line.data(), line.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(line.size());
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
  if (peer_ >= 0) close(peer_);
  if (fd_ >= 0) {
    close(fd_);
    unlink(path_.c_str());
  }
}

std::optional<std::string> InstanceChannelServer::Accept() {
  if (fd_ < 0) return std::nullopt;
  if (peer_ >= 0) close(peer_);
  peer_ = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (peer_ < 0) return std::nullopt;
  std::optional<std::string> request;
  if (PeerIsUs(peer_)) request = ReadLine(peer_, kReadTimeoutMs);
  if (!request) {
    close(peer_);
    peer_ = -1;
  }
  return request;
}

void InstanceChannelServer::Answer(const std::string& answer) {
  if (peer_ < 0) return;
  WriteLine(peer_, answer);
  close(peer_);
  peer_ = -1;
}

std::optional<std::string> AskRunningCopy(const std::string& path, const std::string& request,
                                          std::chrono::milliseconds timeout) {
  sockaddr_un address{};
  if (!FillAddress(path, address)) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
      std::optional<std::string> answer;
      // A socket in a shared folder could be another user's: tell it nothing.
      if (PeerIsUs(fd) && WriteLine(fd, request)) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        answer = ReadLine(fd, static_cast<int>(std::max<std::int64_t>(left.count(), kReadTimeoutMs)));
      }
      close(fd);
      return answer;
    }
    const int error = errno;
    close(fd);
    if ((error != ENOENT && error != ECONNREFUSED) || std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));  // the copy holding the lock binds in a moment
  }
}

}  // namespace vorneka::linuxshell
