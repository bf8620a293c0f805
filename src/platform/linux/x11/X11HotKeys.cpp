// See X11HotKeys.h.
#include "platform/linux/x11/X11HotKeys.h"

#include <QMetaObject>

namespace vorneka::x11 {

X11HotKeys::X11HotKeys(XDisplay& display, const linuxshell::ErrorBox& errors)
    : errors_(errors), keys_(display, [this](int id) { Deliver(id); }) {}

bool X11HotKeys::Register(int id, int modifiers, int virtualKey) { return keys_.Register(id, modifiers, virtualKey); }

void X11HotKeys::Unregister(int id) { keys_.Unregister(id); }

void X11HotKeys::PostHotKey(int id) {
  QMetaObject::invokeMethod(&context_, [this, id] { Deliver(id); }, Qt::QueuedConnection);
}

void X11HotKeys::Deliver(int id) {
  if (wmHotKey_) errors_.Run([&] { wmHotKey_(id); });
}

}  // namespace vorneka::x11
