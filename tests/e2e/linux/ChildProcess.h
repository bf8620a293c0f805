// A program the end-to-end tests start (Xvfb, the program under test, a
// compositing manager, a tray host) and end again when the test is done.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vorneka::e2e {

class ChildProcess {
 public:
  // Starts argv[0] (searched in PATH) with the given extra environment
  // ("NAME=value"; "NAME" alone removes NAME), in folder workDir when given, its output appended to
  // logFile when given.
  ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
               const std::filesystem::path& workDir = {}, const std::filesystem::path& logFile = {});
  // Ends the process (SIGTERM, then SIGKILL) if it still runs.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }
  bool Running();
  // The exit code once the process has ended within timeout; nullopt when it
  // still runs or died of a signal.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
  void Terminate();

 private:
  bool Reap(bool block);

  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = 0;
};

}  // namespace vorneka::e2e
