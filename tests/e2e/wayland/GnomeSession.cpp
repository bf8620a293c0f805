// See GnomeSession.h.
#include "e2e/wayland/GnomeSession.h"

#include <unistd.h>

#include <chrono>
#include <sstream>
#include <stdexcept>

#include "e2e/linux/PictureFiles.h"
#include "e2e/linux/Wait.h"
#include "fakes/ScratchFolder.h"

namespace vorneka::e2e {
namespace {

constexpr const char* kSocket = "wayland-gnome";
// The Shell comes up in seconds alone, in tens of them on loaded cores.
constexpr std::chrono::milliseconds kStartTimeout{90000};

// A system bus that lets everyone do everything: only the Shell's session
// uses it, for the services it looks for there and does without.
constexpr const char* kSystemBusConfig = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=SOCKET</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_type="method_call"/>
    <allow send_type="signal"/>
    <allow send_type="method_return"/>
    <allow send_type="error"/>
    <allow receive_type="method_call"/>
    <allow receive_type="signal"/>
    <allow receive_type="method_return"/>
    <allow receive_type="error"/>
  </policy>
</busconfig>
)";

// Run in the session's own mount namespace, as the test's user: hides
// logind's folders (where they exist, the Shell would ask logind for its
// session and end without it), starts the system bus, then runs its
// arguments. The bus stays in the session's process group and ends with it.
constexpr const char* kNamespaceScript = R"(set -e
if [ -d /run/systemd ]; then mount -t tmpfs tmpfs /run/systemd; fi
dbus-daemon --config-file="$1" --nofork --nopidfile &
i=0
until [ -S "$2" ]; do
  i=$((i + 1)); [ "$i" -le 600 ] || { echo "the system bus did not start" >&2; exit 1; }
  sleep 0.05
done
shift 2
exec "$@"
)";

std::string Replace(std::string text, const std::string& what, const std::string& with) {
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
  return text;
}

std::string JsString(const std::string& text) { return "'" + Replace(Replace(text, "\\", "\\\\"), "'", "\\'") + "'"; }

}  // namespace

GnomeSession::GnomeSession(int monitors) : monitors_(monitors) {
  std::filesystem::create_directories(Runtime() / "config");
  // Stock GNOME's portal back ends only: another desktop's installed on
  // the same machine (KDE's offers GlobalShortcuts) would take over what
  // GNOME does not offer.
  std::filesystem::create_directories(Runtime() / "portals");
  for (const char* portal : {"gnome.portal", "gtk.portal", "gnome-shell.portal"}) {
    const std::filesystem::path file = std::filesystem::path("/usr/share/xdg-desktop-portal/portals") / portal;
    if (std::filesystem::exists(file)) std::filesystem::copy_file(file, Runtime() / "portals" / portal);
  }
  const std::filesystem::path systemBus = Runtime() / "system_bus_socket";
  ScratchFolder::Put(Runtime() / "system-bus.conf", Replace(kSystemBusConfig, "SOCKET", systemBus.string()));
  ScratchFolder::Put(Runtime() / "namespace.sh", kNamespaceScript);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Runtime())) GiveToTestUser(entry.path());

  waylandDisplay_ = kSocket;
  // English labels in the Shell's dialogs, whatever the machine's locale.
  extraEnvironment_ = {"XDG_CURRENT_DESKTOP=GNOME", "XDG_SESSION_TYPE=wayland", "XDG_SESSION_DESKTOP=gnome",
                       "XDG_DESKTOP_PORTAL_DIR=" + (Runtime() / "portals").string(), "LANGUAGE=en"};
  std::ostringstream command;
  // Ended with the session's bus, should the test itself be killed.
  command << "setpriv --pdeathsig TERM gnome-shell --wayland --headless --unsafe-mode --no-x11 --wayland-display " << kSocket;
  for (int i = 0; i < monitors; ++i) command << " --virtual-monitor " << kWidth << "x" << kHeight;
  // Mounting needs root, or, for a user, a user namespace of its own in
  // which the user keeps the capabilities.
  std::vector<std::string> before{"unshare", "--mount", "--propagation", "private"};
  if (geteuid() != 0) before.insert(before.begin() + 1, {"--map-current-user", "--keep-caps"});
  before.insert(before.end(), {"sh", (Runtime() / "namespace.sh").string(), (Runtime() / "system-bus.conf").string(),
                               systemBus.string()});
  shell_ = StartUnderBus(command.str(), {"DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + systemBus.string()},
                         Runtime() / "gnome-shell.log", [&] { return std::filesystem::exists(Runtime() / kSocket); },
                         before);
  // A user's session has a user namespace of its own, whose portal could
  // not look into a caller outside it (and refuses it): the clients join
  // it. Root's session needs none.
  if (geteuid() != 0) {
    within_ = {"nsenter", "--target", std::to_string(shell_->Pid()), "--user", "--preserve-credentials", "--"};
  }

  const auto ready = [&](const std::string& what, const std::string& check) {
    std::string answer;
    const bool came = WaitUntil(
        [&] {
          try {
            return (answer = Eval(check)) == "true";
          } catch (const std::exception& error) {
            answer = error.what();
            return false;
          }
        },
        kStartTimeout);
    if (!came) throw std::runtime_error("GNOME Shell: " + what + " (" + answer + "):\n" + Log());
  };
  ready("did not finish starting", "return !Main.layoutManager._startingUp;");
  // Fades and slides would only make every step of the tests slower.
  Set("org.gnome.desktop.interface", "enable-animations", "false");
  monitor_ = Start({"dbus-monitor", "--session", "type='method_call',interface='org.freedesktop.Notifications',member='Notify'"},
                   {}, {}, Runtime() / "notify.log");
  ready("its notification service did not come",
        "return Gio.DBus.session.call_sync('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus', "
        "'NameHasOwner', new GLib.Variant('(s)', ['org.freedesktop.Notifications']), null, 0, -1, null)"
        ".deep_unpack()[0];");
  // The Shell starts in the overview; a user closes it to see the desktop.
  Eval("Main.overview.hide(); return true;");
  ready("the overview did not close", "return !Main.overview.visible && !Main.overview.animationInProgress;");
  // The hand: a pointer and a keyboard of Clutter's seat, as Mutter's
  // remote desktop makes them.
  Eval("const seat = Clutter.get_default_backend().get_default_seat();"
       "global._vornekaPointer = seat.create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);"
       "global._vornekaKeyboard = seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);"
       "return true;");
}

GnomeSession::~GnomeSession() {
  monitor_.reset();
  shell_.reset();
}

std::string GnomeSession::Eval(const std::string& body) const {
  const std::string name = "eval-" + std::to_string(++evals_);
  const std::filesystem::path script = Runtime() / (name + ".js");
  const std::filesystem::path result = Runtime() / (name + ".out");
  // gdbus would read a backslash in the text as an escape: a line break
  // is NL.
  ScratchFolder::Put(script, "const { Clutter, Gio, GLib, St } = imports.gi;\n"
                             "const Main = imports.ui.main;\n"
                             "const NL = String.fromCharCode(10);\n"
                             "GLib.file_set_contents(" + JsString(result.string()) + ", String((() => {\n" +
                                 body + "\n})()));\n");
  GiveToTestUser(script);
  const std::string answer =
      Output("gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell "
             "--method org.gnome.Shell.Eval \"$(cat '" + script.string() + "')\"");
  std::filesystem::remove(script);
  if (!std::filesystem::exists(result)) throw std::runtime_error("the Shell did not run " + body + ": " + answer + ReadText(Runtime() / "commands.log"));
  std::string text = ReadText(result);
  std::filesystem::remove(result);
  return text;
}

void GnomeSession::Set(const std::string& schema, const std::string& key, const std::string& value) const {
  if (Run({"gsettings", "set", schema, key, value}) != 0) {
    throw std::runtime_error("gsettings set " + schema + " " + key + " failed:\n" + ReadText(Runtime() / "commands.log"));
  }
}

void GnomeSession::Wallpaper(const Image& picture) {
  const std::filesystem::path file = Runtime() / ("wallpaper-" + std::to_string(++wallpapers_) + ".png");
  if (!SavePng(picture, file)) throw std::runtime_error("cannot write a wallpaper");
  GiveToTestUser(file);
  const std::string uri = "'file://" + file.string() + "'";
  Set("org.gnome.desktop.background", "picture-options", "'spanned'");
  Set("org.gnome.desktop.background", "picture-uri", uri);
  Set("org.gnome.desktop.background", "picture-uri-dark", uri);
  for (int i = 0; i < monitors_; ++i) {
    const int x = (i + 1) * kWidth - 2, y = kHeight - 2;
    if (!WaitUntil([&] { return ColourOf(PixelAt(x, y)) == ColourOf(picture.At(x, y)); })) {
      throw std::runtime_error("the wallpaper did not show:\n" + Log());
    }
  }
}

void GnomeSession::SetScale(int scale) {
  // Mutter's own display settings interface, as the Settings' Displays
  // panel uses it: the state's serial, then the monitors at their place
  // and mode (virtual monitors have one).
  const std::string state = Output("gdbus call --session --dest org.gnome.Mutter.DisplayConfig --object-path "
                                   "/org/gnome/Mutter/DisplayConfig --method org.gnome.Mutter.DisplayConfig.GetCurrentState");
  const auto at = state.find("uint32 ");
  if (at == std::string::npos) throw std::runtime_error("no display state from Mutter: " + state);
  const std::string serial = std::to_string(std::stoul(state.substr(at + 7)));
  std::ostringstream monitors;
  monitors << "[";
  for (int i = 0; i < monitors_; ++i) {
    monitors << (i > 0 ? ", " : "") << "(" << i * kWidth << ", 0, " << scale << ".0, 0, " << (i == 0 ? "true" : "false")
             << ", [('Meta-" << i << "', '" << kWidth << "x" << kHeight << "@60.000', {})])";
  }
  monitors << "]";
  const auto code = Run({"gdbus", "call", "--session", "--dest", "org.gnome.Mutter.DisplayConfig", "--object-path",
                         "/org/gnome/Mutter/DisplayConfig", "--method",
                         "org.gnome.Mutter.DisplayConfig.ApplyMonitorsConfig", serial, "1", monitors.str(), "{}"});
  if (code != 0) throw std::runtime_error("Mutter refused scale " + std::to_string(scale) + ":\n" + ReadText(Runtime() / "commands.log"));
  std::string seen;
  if (!WaitUntil([&] {
        return (seen = Eval("return Main.layoutManager.monitors.map(m => m.geometry_scale).join(' ');")) ==
               [&] {
                 std::string all;
                 for (int i = 0; i < monitors_; ++i) all += (i > 0 ? " " : "") + std::to_string(scale);
                 return all;
               }();
      })) {
    throw std::runtime_error("the monitors' scales stayed " + seen);
  }
  scale_ = scale;
}

Image GnomeSession::Screen(const Rect& area) const {
  const std::filesystem::path file = Runtime() / ("screen-" + std::to_string(++screens_) + ".png");
  // Its answer (the file's name) is not wanted in the commands' log.
  std::ostringstream call;
  call << "gdbus call --session --dest org.gnome.Shell.Screenshot --object-path /org/gnome/Shell/Screenshot "
          "--method org.gnome.Shell.Screenshot.ScreenshotArea "
       << area.left / scale_ << " " << area.top / scale_ << " " << (area.left % scale_ + area.width + scale_ - 1) / scale_
       << " " << (area.top % scale_ + area.height + scale_ - 1) / scale_ << " false '" << file.string() << "'";
  Output(call.str());
  const auto picture = std::filesystem::exists(file) ? DecodeWithQt(ReadBytes(file)) : std::nullopt;
  std::filesystem::remove(file);
  if (!picture) throw std::runtime_error("the Shell gave no screenshot:\n" + ReadText(Runtime() / "commands.log"));
  // The Shell's area is in its scaled units; the picture in physical pixels.
  if (scale_ == 1) return *picture;
  Image part(area.width, area.height);
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) part.At(x, y) = picture->At(area.left % scale_ + x, area.top % scale_ + y);
  }
  return part;
}

void GnomeSession::MoveTo(int x, int y) const {
  const std::string to = std::to_string(x) + " " + std::to_string(y);
  Eval("global._vornekaPointer.notify_absolute_motion(GLib.get_monotonic_time(), " + std::to_string(x) + ", " +
       std::to_string(y) + "); return true;");
  // The Shell handles the motion later; and its barriers (the top bar's
  // right end, the hot corner) stop a pointer crossing them as they stop a
  // hand's.
  std::string at;
  if (!WaitUntil([&] { return (at = Eval("return global.get_pointer().slice(0, 2).join(' ');")) == to; })) {
    throw std::runtime_error("the pointer stopped at " + at + " on its way to " + to);
  }
}

void GnomeSession::Button(bool down) const {
  Eval(std::string("global._vornekaPointer.notify_button(GLib.get_monotonic_time(), Clutter.BUTTON_PRIMARY, ") +
       (down ? "Clutter.ButtonState.PRESSED" : "Clutter.ButtonState.RELEASED") + "); return true;");
}

void GnomeSession::Key(unsigned code) const {
  const std::string key = std::to_string(code);
  Eval("const k = global._vornekaKeyboard;"
       "k.notify_key(GLib.get_monotonic_time(), " + key + ", Clutter.KeyState.PRESSED);"
       "k.notify_key(GLib.get_monotonic_time(), " + key + ", Clutter.KeyState.RELEASED);"
       "return true;");
}

namespace {

// The mapped buttons of the Shell's modal dialogs, as `buttons`.
constexpr const char* kDialogButtons =
    "const buttons = [];"
    "const walk = a => { if (a instanceof St.Button && a.mapped) buttons.push(a); a.get_children().forEach(walk); };"
    "walk(Main.layoutManager.modalDialogGroup);";

}  // namespace

std::vector<std::string> GnomeSession::DialogButtons() const {
  std::vector<std::string> labels;
  std::istringstream lines(Eval(std::string(kDialogButtons) + "return buttons.map(b => b.label).join(NL);"));
  for (std::string line; std::getline(lines, line);) labels.push_back(line);
  return labels;
}

bool GnomeSession::ClickDialogButton(const std::string& label) const {
  const std::string at = Eval(std::string(kDialogButtons) + "const b = buttons.find(b => b.label === " +
                              JsString(label) +
                              ");"
                              "if (!b) return '';"
                              "const [x, y] = b.get_transformed_position();"
                              "const [w, h] = b.get_transformed_size();"
                              "return Math.round(x + w / 2) + ' ' + Math.round(y + h / 2);");
  std::istringstream position(at);
  int x = 0, y = 0;
  if (!(position >> x >> y)) return false;
  MoveTo(x, y);
  Button(true);
  Button(false);
  return true;
}

std::vector<std::string> GnomeSession::Notifications() const {
  // Each call is a header line and its arguments, one a line: summary,
  // id, icon, application, body...
  std::vector<std::string> bodies;
  std::istringstream lines(ReadText(Runtime() / "notify.log"));
  bool wanted = false;
  int strings = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("method call ", 0) == 0 || line.rfind("signal ", 0) == 0) {
      wanted = line.find(" destination=org.freedesktop.Notifications ") != std::string::npos;
      strings = 0;
    } else if (wanted && line.rfind("   string \"", 0) == 0 && ++strings == 4) {
      // dbus-monitor cuts long texts short, without the closing quote.
      std::string body = line.substr(11);
      if (!body.empty() && body.back() == '"') body.pop_back();
      bodies.push_back(body);
    }
  }
  return bodies;
}

std::vector<std::string> GnomeSession::Windows() const {
  std::vector<std::string> windows;
  std::istringstream lines(
      Eval("return global.get_window_actors().map(a => a.meta_window)"
           ".map(w => w.get_wm_class() + '|' + w.get_pid() + '|' + w.get_title()).join(NL);"));
  for (std::string line; std::getline(lines, line);) windows.push_back(line);
  return windows;
}

}  // namespace vorneka::e2e
