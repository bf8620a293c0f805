// See ExecutableLocation.h.
#include "platform/linux/common/ExecutableLocation.h"

#include <filesystem>
#include <system_error>

#include "core/TextCodec.h"

namespace vorneka::linuxshell {

ExecutableLocation ReadExecutableLocation() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  // File names are bytes; on every current Linux desktop they are UTF-8.
  return {FromUtf8(exe.parent_path().native()), FromUtf8(exe.filename().native())};
}

}  // namespace vorneka::linuxshell
