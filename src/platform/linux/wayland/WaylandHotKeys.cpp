// See WaylandHotKeys.h.
#include "platform/linux/wayland/WaylandHotKeys.h"

#include <QMetaObject>

namespace vorneka::linuxshell {

bool WaylandHotKeys::Register(int id, int modifiers, int virtualKey) {
  // A refused combination leaves keys_ unchanged. Registering an existing id again replaces its
  // keys.
  if (HotKeyRefused(keys_, id, modifiers, virtualKey)) return false;
  keys_[id] = {modifiers, virtualKey};
  // Runs on every successful registration of an id other than Esc's and Enter's.
  if (id != kCancelHotKeyId && id != kConfirmHotKeyId && captureKey_) captureKey_();
  return true;
}

void WaylandHotKeys::Unregister(int id) { keys_.erase(id); }

void WaylandHotKeys::PostHotKey(int id) {
  // Queued, so the handler runs from the event loop and not inside the Wayland callback that saw
  // the key. Posts still pending die with context_.
  QMetaObject::invokeMethod(&context_, [this, id] { events_.HotKey(id); }, Qt::QueuedConnection);
}

bool WaylandHotKeys::Press(int modifiers, int virtualKey) {
  // std::map walks ids in ascending order, so when two ids share a combination the lowest one
  // wins.
  for (const auto& [id, key] : keys_) {
    if (key.modifiers == modifiers && key.virtualKey == virtualKey) {
      PostHotKey(id);
      return true;
    }
  }
  return false;
}

}  // namespace vorneka::linuxshell
