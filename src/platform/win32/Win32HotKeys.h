// System-wide hot keys registered on the overlay's window; their WM_HOTKEY
// messages come back to that window. The settings' modifier codes (1 Alt,
// 2 Ctrl, 4 Shift) are the window system's own MOD_ values; every key is
// registered without auto-repeat (MOD_NOREPEAT), so holding it fires once.
#pragma once

#include <windows.h>

#include <map>

#include "core/HotKey.h"
#include "ports/IHotKeys.h"

namespace vorneka::win32 {

class Win32HotKeys : public IHotKeys {
 public:
  // The system's registration call; a test passes its own (Wine ignores
  // MOD_NOREPEAT, so the flag cannot be seen at work there).
  using RegisterFunction = BOOL(WINAPI*)(HWND, int, UINT, UINT);

  explicit Win32HotKeys(HWND window, RegisterFunction registerHotKey = &RegisterHotKey)
      : window_(window), registerHotKey_(registerHotKey) {}

  bool Register(int id, int modifiers, int virtualKey) override;
  void Unregister(int id) override;
  void PostHotKey(int id) override;

 private:
  HWND window_;
  RegisterFunction registerHotKey_;
  std::map<int, HotKeyCombination> keys_;  // registered, by identifier
};

}  // namespace vorneka::win32
