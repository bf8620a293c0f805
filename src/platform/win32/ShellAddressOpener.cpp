// See ShellAddressOpener.h.
#include "platform/win32/ShellAddressOpener.h"

#include <shellapi.h>

#include "platform/win32/WideText.h"

namespace vorneka::win32 {

// owner_ is the parent for any window the shell shows; ShellExecuteW's result is dropped.
void ShellAddressOpener::Open(const std::u16string& address) {
  ShellExecuteW(owner_, L"open", Wide(address), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace vorneka::win32
