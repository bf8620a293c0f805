// See Win32HotKeys.h.
#include "platform/win32/Win32HotKeys.h"

namespace vorneka::win32 {

bool Win32HotKeys::Register(int id, int modifiers, int virtualKey) {
  // Once per press: a held capture key would otherwise re-arm (and restart
  // the fade) at every auto-repeat of the keyboard.
  if (HotKeyRefused(keys_, id, modifiers, virtualKey)) return false;
  if (registerHotKey_(window_, id, UINT(modifiers) | MOD_NOREPEAT, UINT(virtualKey)) == FALSE) return false;
  keys_[id] = {modifiers, virtualKey};
  return true;
}

void Win32HotKeys::Unregister(int id) {
  keys_.erase(id);
  UnregisterHotKey(window_, id);
}

void Win32HotKeys::PostHotKey(int id) { PostMessageW(window_, WM_HOTKEY, WPARAM(id), 0); }

}  // namespace vorneka::win32
