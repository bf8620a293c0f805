// Opening the About dialog's home page: the shell's "open" verb, which
// hands the address to the user's default program for it. The result is
// not looked at: an address that cannot be opened changes nothing.
#pragma once

#include <windows.h>

#include "ports/IAddressOpener.h"

namespace vorneka::win32 {

class ShellAddressOpener final : public IAddressOpener {
 public:
  // owner: the About dialog's window.
  explicit ShellAddressOpener(HWND owner) : owner_(owner) {}
  void Open(const std::u16string& address) override;

 private:
  HWND owner_;
};

}  // namespace vorneka::win32
