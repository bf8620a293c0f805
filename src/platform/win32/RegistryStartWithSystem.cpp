// See RegistryStartWithSystem.h.
#include "platform/win32/RegistryStartWithSystem.h"

#include <windows.h>

#include "core/StartCommand.h"
#include "platform/win32/WideText.h"

namespace vorneka::win32 {

namespace {

constexpr wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// The Run key opened for setting values, or nullptr when it does not exist
// or cannot be opened.
HKEY OpenRunKey() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return nullptr;
  return key;
}

}  // namespace

bool RegistryStartWithSystem::Write(const std::u16string& name, const std::u16string& executablePath) {
  HKEY key = OpenRunKey();
  if (!key) return false;
  const std::u16string command = QuotedCommandLine(executablePath);
  const LSTATUS status = RegSetValueExW(key, Wide(name), 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                                        DWORD((command.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

void RegistryStartWithSystem::Remove(const std::u16string& name) {
  // A value (or key) that is not there is no error.
  if (HKEY key = OpenRunKey()) {
    RegDeleteValueW(key, Wide(name));
    RegCloseKey(key);
  }
}

}  // namespace vorneka::win32
