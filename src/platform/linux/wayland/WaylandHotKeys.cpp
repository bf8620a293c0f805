// See WaylandHotKeys.h.
#include "platform/linux/wayland/WaylandHotKeys.h"

#include <QTimer>

#include "core/HotKey.h"
#include <algorithm>

namespace vorneka::linuxshell {

bool WaylandHotKeys::Register(int id, int modifiers, int virtualKey) {
  const bool taken = std::any_of(keys_.begin(), keys_.end(), [&](const Key& k) {
    return k.id == id || (k.modifiers == modifiers && k.virtualKey == virtualKey);
  });
  if (taken) return false;
  keys_.push_back({id, modifiers, virtualKey});
  if (id != kCancelHotKeyId && id != kConfirmHotKeyId && captureKey_) captureKey_();
  return true;
}

void WaylandHotKeys::Unregister(int id) {
  std::erase_if(keys_, [&](const Key& k) { return k.id == id; });
}

void WaylandHotKeys::PostHotKey(int id) {
  QTimer::singleShot(0, [this, id] {
    if (handler_) handler_(id);
  });
}

bool WaylandHotKeys::Press(int modifiers, int virtualKey) {
  for (const Key& k : keys_) {
    if (k.modifiers == modifiers && k.virtualKey == virtualKey) {
      PostHotKey(k.id);
      return true;
    }
  }
  return false;
}

}  // namespace vorneka::linuxshell
