// See X11HotKeys.h.
#include "platform/linux/x11/X11HotKeys.h"

#include <QMetaObject>

namespace vorneka::x11 {

// events_ is bound before keys_, whose callback passes each grabbed press's id to it.
X11HotKeys::X11HotKeys(XDisplay& display, linuxshell::IFormEvents& events)
    : events_(events), keys_(display, [this](int id) { events_.HotKey(id); }) {}

bool X11HotKeys::Register(int id, int modifiers, int virtualKey) { return keys_.Register(id, modifiers, virtualKey); }

void X11HotKeys::Unregister(int id) { keys_.Unregister(id); }

void X11HotKeys::PostHotKey(int id) {
  // Queued on context_, so the form gets it only after the running handler returns, and never once
  // context_ is gone.
  QMetaObject::invokeMethod(&context_, [this, id] { events_.HotKey(id); }, Qt::QueuedConnection);
}

}  // namespace vorneka::x11
