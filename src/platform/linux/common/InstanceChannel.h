// The single-instance channel: the running copy listens on a unix socket
// beside its lock file, and a later copy started as `vorneka --capture`
// (or --settings, --about, --quit) asks it to arm the overlay (open a
// dialog, end) there instead of starting a second program.
// Only processes of the same user are heard (SO_PEERCRED), both ways.
// Nothing here blocks: the running copy reads each request as its bytes
// arrive, and the asking copy gives up at its deadline, whatever the other
// end does.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace vorneka::linuxshell {

// The requests a copy started with --capture, --settings, --about or
// --quit sends, and the answer to one the running copy knows.
inline constexpr const char* kCaptureRequest = "capture";
inline constexpr const char* kSettingsRequest = "settings";
inline constexpr const char* kAboutRequest = "about";
inline constexpr const char* kQuitRequest = "quit";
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
  // runs without the channel); readable when a connection waits.
  int Fd() const { return fd_; }

  // Takes one waiting connection: its socket, non-blocking, for an
  // InstancePeer; -1 when none waits or it came from another user (closed).
  int Accept();

 private:
  int fd_ = -1;
  std::string path_;
};

// One connection to the running copy, owning its socket: its one-line
// request, read in pieces as they arrive, and the answer.
class InstancePeer {
 public:
  explicit InstancePeer(int fd) : fd_(fd) {}
  ~InstancePeer();
  InstancePeer(const InstancePeer&) = delete;
  InstancePeer& operator=(const InstancePeer&) = delete;

  int Fd() const { return fd_; }

  enum class Progress {
    kWaiting,   // the line is not complete yet
    kComplete,  // Request() holds it
    kFailed,    // the peer went away or sent more than a request's length
  };
  // Reads what has arrived, without waiting for more.
  Progress Read();
  const std::string& Request() const { return line_; }
  // Sends the answer if the socket takes it at once, then closes the socket.
  void Answer(const std::string& answer);

 private:
  int fd_;
  std::string line_;
  bool complete_ = false;
};

// The starting copy's end: sends request to the copy listening at path and
// returns its answer, or nullopt when none comes within timeout. Retries
// while the running copy is still setting up (no socket yet, or one left by
// a copy that died) or too busy to take the connection.
std::optional<std::string> AskRunningCopy(const std::string& path, const std::string& request,
                                          std::chrono::milliseconds timeout);

}  // namespace vorneka::linuxshell
