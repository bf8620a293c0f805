// What every headless Wayland session of the tests shares (sway's, KWin's
// and GNOME Shell's): a runtime folder and session bus of its own, and, when the
// tests run as root, the unprivileged vorneka-e2e user (scripts/setup makes
// it) for the compositor and every client, as a desktop user runs them.
#pragma once

#include <filesystem>
#include <memory>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Image.h"
#include "e2e/linux/ChildProcess.h"
#include "fakes/ScratchFolder.h"

namespace vorneka::e2e {

class HeadlessSession {
 public:
  HeadlessSession();
  // Unmounts what the desktop's document portal left in the runtime folder.
  virtual ~HeadlessSession();
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;

  const std::filesystem::path& Runtime() const { return runtime_.Path(); }

  // Makes path the session's user's (when the test runs as root).
  static void GiveToTestUser(const std::filesystem::path& path);
  // A copy of a program of the build tree in the session's runtime folder,
  // which its user can reach wherever the tree lies (a clone in a folder
  // only its owner may enter); the copy's path.
  std::filesystem::path Copy(const std::filesystem::path& program) const;
  // The session's variables (the runtime folder as home, WAYLAND_DISPLAY,
  // the bus, no DISPLAY, and the compositor's own).
  std::vector<std::string> Environment() const;
  // Starts argv as the session's user with its variables and env's, in
  // workDir (by default the runtime folder).
  std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
                                      const std::filesystem::path& workDir = {},
                                      const std::filesystem::path& log = {}) const;
  // Runs argv to its end; its exit code (nullopt: did not end in time).
  std::optional<int> Run(const std::vector<std::string>& argv) const;
  // Runs a shell command line; its standard output.
  std::string Output(const std::string& commandLine) const;

 protected:
  // Starts the compositor's command line under dbus-run-session with env,
  // and waits until the bus's address is known and waylandDisplay_ (set by
  // found, which looks at the runtime folder) is; throws with log's text.
  // The session starts inside `before` (a command that ends by running its
  // arguments), run as the test's own user ahead of the switch to the
  // session's.
  std::unique_ptr<ChildProcess> StartUnderBus(const std::string& commandLine, const std::vector<std::string>& env,
                                              const std::filesystem::path& log, const std::function<bool()>& found,
                                              const std::vector<std::string>& before = {});
  std::vector<std::string> extraEnvironment_;  // the compositor's own variables
  // A prefix for every later Start: the session's namespaces to join.
  std::vector<std::string> within_;
  std::string waylandDisplay_;

 private:
  std::unique_ptr<ChildProcess> StartWithin(const std::vector<std::string>& before,
                                            const std::vector<std::string>& argv,
                                            const std::vector<std::string>& env, const std::filesystem::path& workDir,
                                            const std::filesystem::path& log) const;

  ScratchFolder runtime_;
  std::vector<std::string> asUser_;  // setpriv's prefix when run as root
  std::string bus_;
};

std::string ReadText(const std::filesystem::path& file);
// A PPM (P6, maxval 255) as an image.
std::optional<Image> DecodePpm(const std::string& bytes);

}  // namespace vorneka::e2e
