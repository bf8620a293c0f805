// The form's hot keys on Linux: grabs on the root window (XHotKeys) and
// hot-key messages queued on Qt's event loop.
// Every press reaches the form's WMHotKey from the event loop, so always
// after the handler that is running has returned.
#pragma once

#include <QObject>

#include <functional>

#include "ports/IHotKeys.h"
#include "platform/linux/common/ErrorBox.h"
#include "platform/linux/x11/XHotKeys.h"

namespace vorneka::x11 {

class X11HotKeys final : public IHotKeys {
 public:
  X11HotKeys(XDisplay& display, const linuxshell::ErrorBox& errors);

  // Where presses go: TForm_Background::WMHotKey, once the form exists.
  void SetHandler(std::function<void(int id)> wmHotKey) { wmHotKey_ = std::move(wmHotKey); }

  bool Register(int id, int modifiers, int virtualKey) override;
  void Unregister(int id) override;
  void PostHotKey(int id) override;

 private:
  void Deliver(int id);

  const linuxshell::ErrorBox& errors_;
  std::function<void(int)> wmHotKey_;
  XHotKeys keys_;
  QObject context_;  // queued messages die with this object
};

}  // namespace vorneka::x11
