// Opening an address (the About dialog's home page) with the user's default
// program for it: the shell's "open" verb on Windows, the desktop's URL
// handler on Linux. Failures are not reported.
#pragma once

#include <string>

namespace vorneka {

class IAddressOpener {
 public:
  virtual ~IAddressOpener() = default;
  virtual void Open(const std::u16string& address) = 0;
};

}  // namespace vorneka
