// The form's hot keys on Linux: grabs on the root window (XKeyGrabs) and
// hot-key messages queued on Qt's event loop.
// Every press reaches the form from the event loop, so always after the
// handler that is running has returned.
#pragma once

#include <QObject>

#include "ports/IHotKeys.h"
#include "platform/linux/common/FormEvents.h"
#include "platform/linux/x11/XKeyGrabs.h"

namespace vorneka::x11 {

class X11HotKeys final : public IHotKeys {
 public:
  // events: where presses go.
  X11HotKeys(XDisplay& display, linuxshell::IFormEvents& events);

  bool Register(int id, int modifiers, int virtualKey) override;
  void Unregister(int id) override;
  void PostHotKey(int id) override;

 private:
  linuxshell::IFormEvents& events_;
  XKeyGrabs keys_;
  QObject context_;  // queued messages die with this object
};

}  // namespace vorneka::x11
