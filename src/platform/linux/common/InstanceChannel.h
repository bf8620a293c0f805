// The single-instance channel: the running copy listens on a unix socket
// beside its lock file, and a later copy started as `vorneka --capture`
// asks it to arm the overlay there instead of starting a second program.
// Only processes of the same user are heard (SO_PEERCRED), both ways.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace vorneka::linuxshell {

// The request a copy started with --capture sends, and the answer.
inline constexpr const char* kCaptureRequest = "capture";
inline constexpr const char* kDoneAnswer = "ok";

// The socket's path for a given lock file's path.
std::string InstanceChannelPath(const std::string& lockPath);

// The running copy's end. Made by the copy that holds the lock, so a socket
// file left at path by a copy that died is replaced.
class InstanceChannelServer {
 public:
  explicit InstanceChannelServer(const std::string& path);
  ~InstanceChannelServer();
  InstanceChannelServer(const InstanceChannelServer&) = delete;
  InstanceChannelServer& operator=(const InstanceChannelServer&) = delete;

  // The listening socket (-1 when none could be made: the program then
  // runs without the channel); readable when a request waits.
  int Fd() const { return fd_; }

  // Takes one waiting connection and reads its one-line request. nullopt
  // when none waits, the peer is another user or sends nothing in time.
  // Answer() must follow a request that was returned.
  std::optional<std::string> Accept();
  void Answer(const std::string& answer);

 private:
  int fd_ = -1;
  int peer_ = -1;
  std::string path_;
};

// The starting copy's end: sends request to the copy listening at path and
// returns its answer. Retries while the running copy is still setting up
// (no socket yet, or one left by a copy that died), up to timeout.
std::optional<std::string> AskRunningCopy(const std::string& path, const std::string& request,
                                          std::chrono::milliseconds timeout);

}  // namespace vorneka::linuxshell
