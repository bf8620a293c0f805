// See ExecutableLocation.h.
#include "platform/linux/common/ExecutableLocation.h"

#include <filesystem>
#include <system_error>

#include "core/PathText.h"

namespace vorneka::linuxshell {

ExecutableLocation ReadExecutableLocation() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  // File names are bytes, UTF-8 on every current desktop but not always:
  // a byte that is not UTF-8 is kept, so the folder found is this one.
  return {TextFromPath(exe.parent_path()), TextFromPath(exe.filename())};
}

}  // namespace vorneka::linuxshell
