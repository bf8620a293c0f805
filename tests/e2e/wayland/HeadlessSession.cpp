// See HeadlessSession.h.
#include "e2e/wayland/HeadlessSession.h"

#include <pwd.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "e2e/linux/Wait.h"

namespace vorneka::e2e {
namespace {

// The account the constructor and GiveToTestUser look up when the tests run as root.
constexpr const char* kTestUser = "vorneka-e2e";

}  // namespace

// A missing or unreadable file gives an empty string, which lets StartUnderBus poll for the bus
// file before it exists.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Reads the header with stream extraction, then takes the pixels as raw bytes right after it; for
// "P6\n2 1\n255\n" the pixels start at offset 11 and 6 more bytes are needed, so 17 in all.
std::optional<Image> DecodePpm(const std::string& bytes) {
  std::istringstream in(bytes);
  std::string magic;
  int width = 0, height = 0, maxval = 0;
  in >> magic >> width >> height >> maxval;
  // Skips the single whitespace byte that ends the header, so the next byte is the first pixel's
  // red.
  in.get();
  if (magic != "P6" || width <= 0 || height <= 0 || maxval != 255) return std::nullopt;
  const auto start = static_cast<std::size_t>(in.tellg());
  // The product is taken in size_t so large sizes do not wrap in int; short input gives nullopt
  // rather than a read past the end.
  if (bytes.size() < start + std::size_t(width) * std::size_t(height) * 3) return std::nullopt;
  Image picture(width, height);
  // Unsigned bytes, so channel values above 127 are not read as negative.
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data() + start);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x, p += 3) picture.At(x, y) = Rgb(p[0], p[1], p[2]);
  }
  return picture;
}

// As root, every child later runs through setpriv as the test user, and --pdeathsig=TERM ends it
// when its parent dies; the runtime folder is handed over first so that user owns it.
HeadlessSession::HeadlessSession() {
  if (geteuid() == 0) {
    const passwd* user = getpwnam(kTestUser);
    if (user == nullptr) throw std::runtime_error("no user vorneka-e2e (scripts/setup makes it)");
    asUser_ = {"setpriv", "--reuid=" + std::to_string(user->pw_uid), "--regid=" + std::to_string(user->pw_gid),
               "--clear-groups", "--pdeathsig=TERM"};
    GiveToTestUser(Runtime());
  }
  // Owner-only access, as for an XDG runtime folder, whoever owns it.
  std::filesystem::permissions(Runtime(), std::filesystem::perms::owner_all);
}

HeadlessSession::~HeadlessSession() {
  // A portal started on the session's bus may have started the document
  // portal, whose FUSE mount at $XDG_RUNTIME_DIR/doc outlives the bus: the
  // runtime folder could not be removed and each run would leave one behind.
  // The subclass has ended the session's processes by now.
  try {
    // Lazy unmount (-z) detaches even a mount that is still busy.
    Run({"fusermount3", "-u", "-z", (Runtime() / "doc").string()});
  } catch (const std::exception&) {
    // Nothing mounted, or no fusermount3: nothing to undo.
  }
}

void HeadlessSession::GiveToTestUser(const std::filesystem::path& path) {
  // Not root: everything already belongs to the user who runs the children.
  if (geteuid() != 0) return;
  const passwd* user = getpwnam(kTestUser);
  if (user == nullptr || chown(path.c_str(), user->pw_uid, user->pw_gid) != 0) {
    throw std::runtime_error("cannot give " + path.string() + " to " + kTestUser);
  }
}

std::filesystem::path HeadlessSession::Copy(const std::filesystem::path& program) const {
  const std::filesystem::path copy = Runtime() / program.filename();
  // Overwrites, so copying the same program twice replaces the earlier copy.
  std::filesystem::copy_file(program, copy, std::filesystem::copy_options::overwrite_existing);
  return copy;
}

std::vector<std::string> HeadlessSession::Environment() const {
  // Home and runtime folder are the same scratch folder, so whatever the session's programs keep
  // goes away with it.
  std::vector<std::string> environment{"XDG_RUNTIME_DIR=" + Runtime().string(),
                                       "HOME=" + Runtime().string(),
                                       "WAYLAND_DISPLAY=" + waylandDisplay_,
                                       "DBUS_SESSION_BUS_ADDRESS=" + bus_,
                                       "DISPLAY",
                                       "XDG_CONFIG_HOME=" + (Runtime() / "config").string()};
  // The compositor's own variables come after the shared ones.
  environment.insert(environment.end(), extraEnvironment_.begin(), extraEnvironment_.end());
  return environment;
}

std::unique_ptr<ChildProcess> HeadlessSession::StartUnderBus(const std::string& commandLine,
                                                             const std::vector<std::string>& env,
                                                             const std::filesystem::path& log,
                                                             const std::function<bool()>& found,
                                                             const std::vector<std::string>& before) {
  // The bus's address is written where the test's own clients can read it.
  auto compositor = StartWithin(
      before,
      {"dbus-run-session", "--", "sh", "-c",
       "echo \"$DBUS_SESSION_BUS_ADDRESS\" > \"$XDG_RUNTIME_DIR/bus\"; exec " + commandLine},
      env, {}, log);
  // The file is read again on each poll; a newline means echo has finished the line, so a
  // half-written address is never taken.
  const bool up = WaitUntil([&] {
    bus_ = ReadText(Runtime() / "bus");
    return found() && !waylandDisplay_.empty() && bus_.find('\n') != std::string::npos;
  });
  if (!up) throw std::runtime_error("the compositor did not start:\n" + ReadText(log));
  // Drops the newline echo wrote, leaving only the address.
  bus_.pop_back();
  return compositor;
}

std::unique_ptr<ChildProcess> HeadlessSession::Start(const std::vector<std::string>& argv,
                                                     const std::vector<std::string>& env,
                                                     const std::filesystem::path& workDir,
                                                     const std::filesystem::path& log) const {
  return StartWithin(within_, argv, env, workDir, log);
}

std::unique_ptr<ChildProcess> HeadlessSession::StartWithin(const std::vector<std::string>& before,
                                                           const std::vector<std::string>& argv,
                                                           const std::vector<std::string>& env,
                                                           const std::filesystem::path& workDir,
                                                           const std::filesystem::path& log) const {
  // Order matters: `before` runs as the test's own user, then setpriv switches to the session's
  // user, then argv runs.
  std::vector<std::string> command = before;
  command.insert(command.end(), asUser_.begin(), asUser_.end());
  command.insert(command.end(), argv.begin(), argv.end());
  // The caller's variables come after the session's.
  std::vector<std::string> environment = Environment();
  environment.insert(environment.end(), env.begin(), env.end());
  // By default in the runtime folder: the test's own may be out of the user's reach.
  return std::make_unique<ChildProcess>(command, environment, workDir.empty() ? Runtime() : workDir, log);
}

std::optional<int> HeadlessSession::Run(const std::vector<std::string>& argv) const {
  // Every Run writes to the one commands.log, which callers read when a command fails.
  return Start(argv, {}, {}, Runtime() / "commands.log")->WaitForExit(kTimeout);
}

std::string HeadlessSession::Output(const std::string& commandLine) const {
  // The path inside the shell is built from $XDG_RUNTIME_DIR, which Environment sets to this same
  // folder; the exit code is ignored, so a failed command gives whatever it printed.
  const std::filesystem::path out = Runtime() / ("output-" + std::to_string(getpid()));
  Run({"sh", "-c", commandLine + " > \"$XDG_RUNTIME_DIR/" + out.filename().string() + "\""});
  std::ifstream in(out, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(out);
  return bytes;
}

}  // namespace vorneka::e2e
