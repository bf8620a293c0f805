// Starting the program at logon on Linux desktops: an XDG autostart entry,
// <name>.desktop in $XDG_CONFIG_HOME/autostart (~/.config/autostart when
// that is unset or not absolute). The entry is written through a temporary
// file and a rename, so a failure leaves the old entry whole.
#pragma once

#include <filesystem>
#include <string>

#include "ports/IStartWithSystem.h"

namespace vorneka::linuxshell {

class XdgAutostart final : public IStartWithSystem {
 public:
  // The autostart folder from the environment.
  XdgAutostart();
  explicit XdgAutostart(std::filesystem::path folder) : folder_(std::move(folder)) {}

  bool Write(const std::u16string& name, const std::u16string& executablePath) override;
  void Remove(const std::u16string& name) override;

  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::filesystem::path EntryPath(const std::u16string& name) const;

  std::filesystem::path folder_;
};

}  // namespace vorneka::linuxshell
