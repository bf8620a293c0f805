// Starting with the system on Windows: a string value under the current
// user's Run key, holding the executable's path in quotation marks (the
// system runs it as a command line at every logon, so an unquoted path with
// spaces could start another program). The key is opened, never created:
// without it the value cannot be stored and Write says so.
#pragma once

#include "ports/IStartWithSystem.h"

namespace vorneka::win32 {

class RegistryStartWithSystem final : public IStartWithSystem {
 public:
  bool Write(const std::u16string& name, const std::u16string& executablePath) override;
  void Remove(const std::u16string& name) override;
};

}  // namespace vorneka::win32
