// IHotKeys on Wayland, which gives no program a global key grab. The
// capture hot key is taken as registered (the desktop's own shortcut runs
// `vorneka --capture` instead); every registered key is matched against
// the keys the overlay receives while it holds the keyboard, which is when
// Esc and Enter are registered.
#pragma once

#include <QObject>

#include <functional>
#include <map>

#include "core/HotKey.h"
#include "platform/linux/common/FormEvents.h"
#include "ports/IHotKeys.h"

namespace vorneka::linuxshell {

class WaylandHotKeys final : public IHotKeys {
 public:
  // events: where presses go. captureKeyRegistered runs when a key other
  // than Esc and Enter is registered: the capture hot key, which the shell
  // also binds through the desktop's portal.
  explicit WaylandHotKeys(IFormEvents& events, std::function<void()> captureKeyRegistered = {})
      : events_(events), captureKey_(std::move(captureKeyRegistered)) {}

  bool Register(int id, int modifiers, int virtualKey) override;
  void Unregister(int id) override;
  void PostHotKey(int id) override;

  // A key the overlay received: posts its identifier and returns true when
  // it is a registered hot key.
  bool Press(int modifiers, int virtualKey);

 private:
  std::map<int, HotKeyCombination> keys_;  // by identifier
  IFormEvents& events_;
  std::function<void()> captureKey_;
  QObject context_;  // posted messages die with this object
};

}  // namespace vorneka::linuxshell
