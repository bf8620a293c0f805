// See XdgAutostart.h.
#include "platform/linux/common/XdgAutostart.h"

#include <cstdlib>
#include <system_error>

#include "core/Error.h"
#include "core/PathText.h"
#include "core/SafeFileWriter.h"
#include "core/StartCommand.h"
#include "core/TextCodec.h"

namespace vorneka::linuxshell {

namespace {

std::filesystem::path AutostartFolder() {
  // XDG Base Directory rules: a relative XDG_CONFIG_HOME is ignored.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::filesystem::path(config) / "autostart";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home != nullptr ? home : "") / ".config" / "autostart";
}

}  // namespace

XdgAutostart::XdgAutostart() : folder_(AutostartFolder()) {}

std::filesystem::path XdgAutostart::EntryPath(const std::u16string& name) const {
  return folder_ / (ToUtf8(name) + ".desktop");
}

bool XdgAutostart::Write(const std::u16string& name, const std::u16string& executablePath) {
  // A desktop entry is UTF-8 text: a path with bytes that are not UTF-8
  // cannot be named in it, and any stand-in would start another file.
  if (HasKeptBytes(executablePath))
    throw Error(u"Failed to set data for '" + name + u"': the path " + executablePath +
                u" is not UTF-8 text, which an autostart entry must be.");
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (error) return false;
  const std::string entry = AutostartDesktopEntry(executablePath);
  try {
    SafeFileWriter().Write(TextFromPath(EntryPath(name)), [&](IByteSink& file) {
      file.Write(reinterpret_cast<const std::uint8_t*>(entry.data()), entry.size());
    });
  } catch (const Error&) {
    return false;
  }
  return true;
}

void XdgAutostart::Remove(const std::u16string& name) {
  std::error_code ignored;  // no entry is no error
  std::filesystem::remove(EntryPath(name), ignored);
}

}  // namespace vorneka::linuxshell
