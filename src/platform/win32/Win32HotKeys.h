// System-wide hot keys registered on the overlay's window; their WM_HOTKEY
// messages come back to that window. The settings' modifier codes (1 Alt,
// 2 Ctrl, 4 Shift) are the window system's own MOD_ values.
#pragma once

#include <windows.h>

#include "ports/IHotKeys.h"

namespace vorneka::win32 {

class Win32HotKeys : public IHotKeys {
 public:
  explicit Win32HotKeys(HWND window) : window_(window) {}

  bool Register(int id, int modifiers, int virtualKey) override;
  void Unregister(int id) override;
  void InjectEscape() override;
  void PostHotKey(int id) override;

 private:
  HWND window_;
};

}  // namespace vorneka::win32
