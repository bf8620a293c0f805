// System-wide hot keys of the overlay's window, known by identifier. The
// overlay form registers, releases and dispatches them; the shell turns a
// press of a registered key into TForm_Background::WMHotKey(id), delivered
// on the user-interface thread after the handler that is running returns.
#pragma once

namespace vorneka {

class IHotKeys {
 public:
  virtual ~IHotKeys() = default;

  // Registers virtualKey with modifiers (the settings' codes: 1 Alt, 2 Ctrl,
  // 4 Shift, or 0 for none; other values are passed on unchanged) under id.
  // False when the key is taken by another program or id is already live.
  virtual bool Register(int id, int modifiers, int virtualKey) = 0;

  // Releases id; harmless when it is not registered.
  virtual void Unregister(int id) = 0;

  // Queues WMHotKey(id) as if its key had been pressed, to be delivered after
  // the running handler has returned. The end of a capture closes the
  // overlay this way (WMHotKey(27)), touching no one else's input.
  virtual void PostHotKey(int id) = 0;
};

}  // namespace vorneka
