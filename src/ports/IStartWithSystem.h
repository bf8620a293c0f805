// Starting the program when the user logs on: the Run value of the registry
// on Windows, an XDG autostart entry on Linux. The settings dialog's OK
// writes or removes it; the settings file stays the record of the choice,
// so this is never read back.
#pragma once

#include <string>

namespace vorneka {

class IStartWithSystem {
 public:
  virtual ~IStartWithSystem() = default;

  // Makes the system start executablePath at every logon under name, as a
  // command that runs exactly that file (quoted as the system's format
  // requires, so spaces and special characters cannot start anything
  // else). False when it cannot be stored; what was there is then kept.
  // A path the format cannot name at all (a Linux path whose bytes are not
  // UTF-8, for a desktop entry) throws vorneka::Error saying so instead,
  // also keeping what was there.
  virtual bool Write(const std::u16string& name, const std::u16string& executablePath) = 0;

  // Removes the entry called name; harmless when there is none.
  virtual void Remove(const std::u16string& name) = 0;
};

}  // namespace vorneka
