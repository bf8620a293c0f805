// See WaylandHotKeys.h.
#include "platform/linux/wayland/WaylandHotKeys.h"

#include <QMetaObject>

#include <algorithm>

#include "core/HotKey.h"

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
  QMetaObject::invokeMethod(&context_, [this, id] { events_.HotKey(id); }, Qt::QueuedConnection);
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
