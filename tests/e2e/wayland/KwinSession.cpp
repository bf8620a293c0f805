// See KwinSession.h.
#include "e2e/wayland/KwinSession.h"

#include <linux/input-event-codes.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "e2e/linux/PictureFiles.h"
#include "e2e/linux/Wait.h"
#include "fakes/ScratchFolder.h"

namespace vorneka::e2e {
namespace {

// The socket's name in the session's runtime folder; KWin is told to make it, and the constructor
// knows KWin is up once a file of that name exists there.
constexpr const char* kSocket = "wayland-kwin";

}  // namespace

// Steps in order: KWin first, under the session bus, waited for by its socket; then the input and
// screenshot tools are copied and granted by desktop entries before the input tool starts, so KWin
// can grant its fake input when it connects.
KwinSession::KwinSession(int outputs, int scale) : outputs_(outputs), scale_(scale) {
  const std::filesystem::path kwin = Copy("/usr/bin/kwin_wayland");
  for (const char* folder : {"Pictures", ".local/share/applications", "config"}) {
    std::filesystem::create_directories(Runtime() / folder);
  }
  // Hands the folders just made, and the KWin copy, to the test user, since the children run as
  // that user and write there.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Runtime())) GiveToTestUser(entry.path());
  // Known before KWin starts, so the services the bus starts reach it.
  waylandDisplay_ = kSocket;
  extraEnvironment_ = {"XDG_CURRENT_DESKTOP=KDE", "KDE_FULL_SESSION=true", "KDE_SESSION_VERSION=5",
                       "QT_QPA_PLATFORM=wayland", "XDG_DATA_HOME=" + (Runtime() / ".local/share").string()};
  // Built from the physical size: at scale 2 KWin gets --width 960 --height 540 and draws each
  // output at 1920 x 1080 physical pixels.
  std::ostringstream command;
  // KWin's size options are logical pixels.
  command << kwin.string() << " --virtual --socket " << kSocket << " --width " << kWidth / scale << " --height "
          << kHeight / scale << " --scale " << scale << " --output-count " << outputs << " --no-lockscreen";
  // The window list's script prints through the scripting log.
  kwin_ = StartUnderBus(command.str(), {"QT_LOGGING_RULES=kwin_scripting.debug=true"}, Runtime() / "kwin.log",
                        [&] { return std::filesystem::exists(Runtime() / kSocket); });

  const std::filesystem::path devices = Copy(VORNEKA_KWIN_DEVICES);
  screen_ = Copy(VORNEKA_KWIN_SCREEN);
  Grant(devices, "X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input");
  Grant(screen_, "X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2");
  // The input tool reads its commands from devices.in and makes this file once it is ready.
  const std::string ready = (Runtime() / "devices.ready").string();
  devices_ = Start({devices.string(), (Runtime() / "devices.in").string(), ready}, {}, {}, Runtime() / "devices.log");
  // The wait also ends when the tool exits, so the second check tells readiness from an early
  // exit.
  if (!WaitUntil([&] { return std::filesystem::exists(ready) || !devices_->Running(); }) ||
      !std::filesystem::exists(ready)) {
    throw std::runtime_error("KWin's fake input did not come:\n" + ReadText(Runtime() / "devices.log") + Log());
  }
}

// KWin goes last, so each other child ends while the compositor it talks to still runs.
KwinSession::~KwinSession() {
  plasmaShell_.reset();
  kded_.reset();
  wallpaper_.reset();
  devices_.reset();
  kwin_.reset();
}

// The entry is named after the program's file name, so two programs with one file name share, and
// overwrite, one entry. A failing cache rebuild throws.
void KwinSession::Grant(const std::filesystem::path& program, const std::string& line) const {
  const std::filesystem::path entry =
      Runtime() / ".local/share/applications" / ("vorneka-e2e-" + program.filename().string() + ".desktop");
  ScratchFolder::Put(entry, "[Desktop Entry]\nType=Application\nName=" + program.filename().string() +
                                "\nExec=" + program.string() + "\nNoDisplay=true\n" + line + "\n");
  GiveToTestUser(entry);
  if (Run({"kbuildsycoca5"}) != 0) throw std::runtime_error("kbuildsycoca5 failed");
}

// The wait ends early if plasmashell exits; the Running check afterwards turns that into the
// thrown error with both logs.
void KwinSession::StartPlasmaShell() {
  kded_ = Start({"kded5"}, {}, {}, Runtime() / "kded5.log");
  plasmaShell_ = Start({"plasmashell", "--no-respawn"}, {}, {}, Runtime() / "plasmashell.log");
  const std::string hosted =
      "gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher --method "
      "org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher IsStatusNotifierHostRegistered";
  // Plasma's shell loads its panel's QML with software rendering: it takes its time.
  if (!WaitUntil([&] { return Output(hosted).find("true") != std::string::npos || !plasmaShell_->Running(); },
                 kTimeout * 3) ||
      !plasmaShell_->Running()) {
    throw std::runtime_error("Plasma's tray did not come:\n" + ReadText(Runtime() / "kded5.log") +
                             ReadText(Runtime() / "plasmashell.log"));
  }
}

pid_t KwinSession::PlasmaShellPid() const { return plasmaShell_ ? plasmaShell_->Pid() : 0; }

// KwinScreen prints nothing on standard output when KWin refuses, so any output means a granted
// answer; the copy is removed whether or not it was granted.
void KwinSession::WaitUntilScreenShot2Granted(const std::filesystem::path& program) const {
  std::filesystem::copy_file(screen_, program, std::filesystem::copy_options::overwrite_existing);
  GiveToTestUser(program);
  const bool granted = WaitUntil([&] { return !Output(program.string() + " 0 0 1 1").empty(); });
  std::filesystem::remove(program);
  if (!granted) throw std::runtime_error("KWin never granted ScreenShot2:\n" + ReadText(Runtime() / "commands.log"));
}

// Files get a session-wide counter in their names, so a new set never overwrites files an earlier
// swaybg was given.
void KwinSession::Wallpapers(const std::vector<Image>& pictures, bool waitUntilSeen) {
  std::vector<std::string> argv{"swaybg"};
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const std::filesystem::path file = Runtime() / ("wallpaper-" + std::to_string(++wallpapers_) + ".png");
    if (!SavePng(pictures[i], file)) throw std::runtime_error("cannot write a wallpaper");
    GiveToTestUser(file);
    argv.insert(argv.end(), {"-o", "Virtual-" + std::to_string(i), "-m", "stretch", "-i", file.string()});
  }
  // The old swaybg ends before the new one starts, so only one draws the wallpapers.
  wallpaper_.reset();
  wallpaper_ = Start(argv, {}, {}, Runtime() / "swaybg.log");
  for (std::size_t i = 0; waitUntilSeen && i < pictures.size(); ++i) {
    const int x = kWidth - 2, y = kHeight - 2;
    // Output i's bottom-right check sits at layout x = i * kWidth + 1918: for the second output,
    // physical pixel (3838, 1078).
    if (!WaitUntil([&] { return ColourOf(PixelAt(int(i) * kWidth + x, y)) == ColourOf(pictures[i].At(x, y)); })) {
      throw std::runtime_error("the wallpaper did not show:\n" + ReadText(Runtime() / "swaybg.log"));
    }
  }
}

Image KwinSession::Screen(const Rect& area) const {
  std::ostringstream command;
  command << screen_.string() << " " << area.left << " " << area.top << " " << area.width << " " << area.height;
  // DecodePpm gives nothing when KwinScreen printed nothing or a bad picture; both throw with the
  // commands' log.
  const auto picture = DecodePpm(Output(command.str()));
  if (!picture) throw std::runtime_error("KWin gave no screenshot:\n" + ReadText(Runtime() / "commands.log"));
  return *picture;
}

void KwinSession::Device(const std::string& command) const {
  // The file is truncated at each open, so it holds only the latest command, one line.
  std::ofstream(Runtime() / "devices.in") << command << "\n";
}

void KwinSession::MoveTo(int x, int y) const { Device("move " + std::to_string(x) + " " + std::to_string(y)); }

void KwinSession::Button(bool down) const { Device(down ? "button 1" : "button 0"); }

void KwinSession::Key(unsigned code) const {
  // Value 1 presses the key, 0 releases it.
  Device("key " + std::to_string(code) + " 1");
  Device("key " + std::to_string(code) + " 0");
}

std::vector<std::string> KwinSession::Windows() const {
  // A script run by KWin's scripting, printing to its log between markers.
  const std::string name = "vorneka-windows-" + std::to_string(++listings_);
  const std::filesystem::path script = Runtime() / (name + ".js");
  ScratchFolder::Put(script, "var all = workspace.clientList();\n"
                             "for (var i = 0; i < all.length; ++i) print('" + name +
                                 ": ' + all[i].resourceClass + '|' + all[i].pid + '|' + all[i].caption);\n"
                                 "print('" + name + " end');\n");
  GiveToTestUser(script);
  Output("qdbus org.kde.KWin /Scripting org.kde.kwin.Scripting.loadScript " + script.string() + " " + name +
         " && qdbus org.kde.KWin /Scripting org.kde.kwin.Scripting.start");
  std::string log;
  // Done once the script's end marker is in KWin's log; all its lines are printed before the
  // marker.
  if (!WaitUntil([&] { return (log = Log()).find(name + " end") != std::string::npos; })) {
    throw std::runtime_error("KWin did not run the window list's script:\n" + log);
  }
  std::vector<std::string> windows;
  const std::string prefix = "js: " + name + ": ";
  // Empty when no swaybg runs, which turns the filter off.
  const std::string wallpaper = wallpaper_ ? "swaybg|" + std::to_string(wallpaper_->Pid()) + "|" : std::string();
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    // A line "js: vorneka-windows-3: systemsettings|1234|Title" gives "systemsettings|1234|Title";
    // lines of the current swaybg's pid are left out.
    if (line.rfind(prefix, 0) == 0 && (wallpaper.empty() || line.substr(prefix.size()).rfind(wallpaper, 0) != 0)) {
      windows.push_back(line.substr(prefix.size()));
    }
  }
  return windows;
}

}  // namespace vorneka::e2e
