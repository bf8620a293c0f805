// The real vorneka program, started as a user starts it but from a folder
// of its own (a copy of the binary, so Settings.ini and the screenshots are
// the test's), with its own runtime folder for the single-instance lock and
// no session bus (so Qt's tray icon is the XEmbed one a test can click)
// and its own configuration and state folders (so autostart entries and the
// no-tray notice's mark are the test's).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e/linux/ChildProcess.h"
#include "e2e/linux/Desktop.h"
#include "fakes/ScratchFolder.h"

namespace vorneka::e2e {

class ProgramUnderTest {
 public:
  // folder: where the copy runs; a fresh temporary one, removed at the
  // end, when empty.
  explicit ProgramUnderTest(const VirtualDisplay& display, const std::filesystem::path& folder = {});

  const std::filesystem::path& Folder() const { return folder_; }
  std::filesystem::path SettingsFile() const { return Folder() / "Settings.ini"; }
  // $XDG_RUNTIME_DIR of the program: its lock and channel are there.
  const std::filesystem::path& RuntimeFolder() const { return runtime_.Path(); }
  // $XDG_CONFIG_HOME of the program (not made before the program needs it).
  std::filesystem::path ConfigHome() const { return runtime_.Path() / "config"; }
  std::filesystem::path AutostartEntry() const { return ConfigHome() / "autostart" / "ProgramVorneka.desktop"; }
  // Settings.ini before the start, as a user might have left it.
  void WriteSettings(const std::string& text) const;

  // An extra "NAME=value" for the copies started from now on.
  void AddEnvironment(std::string entry) { extraEnvironment_.push_back(std::move(entry)); }

  // When the tests run as root: the copies started from now on run as the
  // unprivileged test user (scripts/setup makes it), who is given the
  // program's folders; the extra environment is then set once the user is
  // changed. Returns that user's id (the tests' own otherwise).
  uid_t RunAsTestUser();

  // Starts a copy with arguments; its output goes to vorneka.log in the
  // runtime folder.
  std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& arguments = {}) const;
  // Starts one copy and waits until its overlay form's window exists (made,
  // hidden, while the form is created): past the single-instance check, and
  // about to hold its hot key. (A trial grab of the hot key would tell
  // exactly, but could take the key from under the starting program.)
  std::unique_ptr<ChildProcess> StartAndWaitReady(Desktop& desktop) const;

  // The capture files ("Скриншот (...).jpg" or ".bmp") in folder, by
  // default the program's own (the default save folder).
  std::vector<std::filesystem::path> Screenshots(const std::filesystem::path& folder = {}) const;
  // The program's output so far, for failure messages.
  std::string Log() const;

 private:
  const VirtualDisplay& display_;
  ScratchFolder scratch_;
  std::filesystem::path folder_;
  ScratchFolder runtime_;
  std::vector<std::string> extraEnvironment_;
  std::vector<std::string> asUser_;  // the command that runs the program as the test user
};

// Waits for a refused second copy's warning box, captioned "Ворнека", and
// dismisses it; false when none appeared.
bool DismissSecondCopyWarning(Desktop& desktop, ChildProcess& copy);

}  // namespace vorneka::e2e
