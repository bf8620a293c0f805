// See ChildProcess.h.
#include "e2e/linux/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "e2e/linux/Wait.h"

extern char** environ;

namespace vorneka::e2e {

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                           const std::filesystem::path& workDir, const std::filesystem::path& logFile) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // The child's environment: ours, then env's entries in order, each
  // replacing the same name; an entry without '=' removes that name.
  std::vector<std::string> merged;
  for (char** e = environ; *e != nullptr; ++e) merged.emplace_back(*e);
  for (const auto& extra : env) {
    const std::string name = extra.substr(0, extra.find('=')) + "=";
    std::erase_if(merged, [&](const std::string& entry) { return entry.rfind(name, 0) == 0; });
    if (extra.find('=') != std::string::npos) merged.push_back(extra);
  }
  std::vector<char*> envp;
  for (auto& e : merged) envp.push_back(e.data());
  envp.push_back(nullptr);
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // In the child: only async-signal-safe work until exec.
    setpgid(0, 0);  // its own group, so ending it ends what it started
    // Ended with the test, even when the test itself is killed.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(127);
    if (!logFile.empty()) {
      const int fd = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
        close(fd);
      }
    }
    const int devNull = open("/dev/null", O_RDONLY);
    if (devNull >= 0) dup2(devNull, 0);
    execvpe(args[0], args.data(), envp.data());
    _exit(127);
  }
}

ChildProcess::~ChildProcess() { Terminate(); }

bool ChildProcess::Reap(bool block) {
  if (reaped_) return true;
  const pid_t done = waitpid(pid_, &status_, block ? 0 : WNOHANG);
  if (done == pid_) reaped_ = true;
  return reaped_;
}

bool ChildProcess::Running() { return !Reap(false); }

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds timeout) {
  if (!WaitUntil([&] { return Reap(false); }, timeout)) return std::nullopt;
  if (!WIFEXITED(status_)) return std::nullopt;
  return WEXITSTATUS(status_);
}

void ChildProcess::Terminate() {
  if (pid_ <= 0 || Reap(false)) return;
  kill(-pid_, SIGTERM);
  if (!WaitUntil([&] { return Reap(false); }, std::chrono::milliseconds(3000))) {
    kill(-pid_, SIGKILL);
    Reap(true);
  }
}

}  // namespace vorneka::e2e
