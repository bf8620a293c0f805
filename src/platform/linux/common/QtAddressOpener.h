// Opens the About dialog's home page with the desktop's default program
// for the address (QDesktopServices: xdg-open or the desktop's portal).
// Failures are not reported.
#pragma once

#include "ports/IAddressOpener.h"

namespace vorneka::linuxshell {

class QtAddressOpener final : public IAddressOpener {
 public:
  void Open(const std::u16string& address) override;
};

}  // namespace vorneka::linuxshell
