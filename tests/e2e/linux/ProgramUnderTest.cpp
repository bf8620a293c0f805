// See ProgramUnderTest.h.
#include "e2e/linux/ProgramUnderTest.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <fstream>
#include <sstream>

#include "e2e/linux/Wait.h"

namespace vorneka::e2e {

ProgramUnderTest::ProgramUnderTest(const VirtualDisplay& display, const std::filesystem::path& folder)
    : display_(display), folder_(folder.empty() ? scratch_.Path() : folder) {
  std::filesystem::create_directories(folder_);
  // VORNEKA_E2E_PROGRAM runs another build of the program (the packaged one).
  const char* program = std::getenv("VORNEKA_E2E_PROGRAM");
  std::filesystem::copy_file(program != nullptr && *program != '\0' ? program : VORNEKA_PROGRAM,
                             Folder() / "vorneka", std::filesystem::copy_options::overwrite_existing);
  std::filesystem::permissions(runtime_.Path(), std::filesystem::perms::owner_all);
}

void ProgramUnderTest::WriteSettings(const std::string& text) const { ScratchFolder::Put(SettingsFile(), text); }

std::unique_ptr<ChildProcess> ProgramUnderTest::Start(const std::vector<std::string>& arguments) const {
  std::vector<std::string> environment{
      "DISPLAY=" + display_.Name(),
      "WAYLAND_DISPLAY",  // the X11 program even when the tests run in a Wayland session
      "XDG_RUNTIME_DIR=" + runtime_.Path().string(),
      "XDG_CONFIG_HOME=" + ConfigHome().string(),
      // The no-tray notice's mark is the test's, not the user's.
      "XDG_STATE_HOME=" + (runtime_.Path() / "state").string(),
      "DBUS_SESSION_BUS_ADDRESS=disabled:",
      // Qt and fontconfig keep some memory until exit on purpose.
      "ASAN_OPTIONS=detect_leaks=0",
  };
  std::vector<std::string> argv = asUser_;
  if (asUser_.empty()) {
    environment.insert(environment.end(), extraEnvironment_.begin(), extraEnvironment_.end());
  } else {
    // The extra entries only once the user is changed, so that a preloaded
    // library (libfaketime) starts in the user's process, not in setpriv,
    // whose shared memory the user could not open. env takes the removals
    // first.
    argv.push_back("env");
    for (const std::string& entry : extraEnvironment_) {
      if (entry.find('=') == std::string::npos) argv.insert(argv.end(), {"-u", entry});
    }
    for (const std::string& entry : extraEnvironment_) {
      if (entry.find('=') != std::string::npos) argv.push_back(entry);
    }
  }
  argv.push_back((Folder() / "vorneka").string());
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return std::make_unique<ChildProcess>(argv, environment,
                                        Folder(), runtime_.Path() / "vorneka.log");
}

uid_t ProgramUnderTest::RunAsTestUser() {
  if (geteuid() != 0) return geteuid();
  const passwd* user = getpwnam("vorneka-e2e");
  if (user == nullptr) throw std::runtime_error("no user vorneka-e2e (scripts/setup makes it)");
  for (const auto& root : {folder_, runtime_.Path()}) {
    if (chown(root.c_str(), user->pw_uid, user->pw_gid) != 0) throw std::runtime_error("cannot chown " + root.string());
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (lchown(entry.path().c_str(), user->pw_uid, user->pw_gid) != 0) {
        throw std::runtime_error("cannot chown " + entry.path().string());
      }
    }
  }
  // A change of user clears the parent-death signal ChildProcess sets.
  asUser_ = {"setpriv", "--reuid=" + std::to_string(user->pw_uid), "--regid=" + std::to_string(user->pw_gid),
             "--clear-groups", "--pdeathsig=TERM"};
  extraEnvironment_.push_back("HOME=" + runtime_.Path().string());
  return user->pw_uid;
}

std::unique_ptr<ChildProcess> ProgramUnderTest::StartAndWaitReady(Desktop& desktop) const {
  auto process = Start();
  WaitUntil([&] {
    return !process->Running() ||
           desktop.FindWindow([&](Window w) { return desktop.ClassName(w) == "Vorneka"; }, false).has_value();
  });
  return process;
}

std::vector<std::filesystem::path> ProgramUnderTest::Screenshots(const std::filesystem::path& folder) const {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? Folder() : folder)) {
    const std::string name = entry.path().filename().string();
    const std::string ext = entry.path().extension().string();
    if (name.rfind("Скриншот (", 0) == 0 && (ext == ".jpg" || ext == ".bmp")) found.push_back(entry.path());
  }
  return found;
}

std::string ProgramUnderTest::Log() const {
  std::ifstream in(runtime_.Path() / "vorneka.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool DismissSecondCopyWarning(Desktop& desktop, ChildProcess& copy) {
  std::optional<Window> box;
  return WaitUntil([&] {
           box = desktop.FindMessageBox(copy.Pid(), "Ворнека");
           return box.has_value();
         }) &&
         desktop.Dismiss(*box);
}

}  // namespace vorneka::e2e
