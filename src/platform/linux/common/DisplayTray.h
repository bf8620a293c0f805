// A tray the display itself offers beside status-notifier hosts (on X11 an
// XEmbed tray manager), as far as the shell's common part needs to know it:
// whether one is there, and a call when one may have come. The display back
// end that has such a tray implements it; Wayland has none.
#pragma once

#include <functional>

namespace vorneka::linuxshell {

class IDisplayTray {
 public:
  virtual ~IDisplayTray() = default;

  // What the tray is called in the program's messages ("XEmbed tray manager").
  virtual const char* Name() const = 0;
  // True when such a tray is there now.
  virtual bool Present() = 0;
  // appeared runs each time such a tray announces itself, possibly in the
  // middle of the display's own event handling (so it only queues its
  // work); an empty function stops the watching. A tray that came before
  // Watch returned is for Present to tell.
  virtual void Watch(std::function<void()> appeared) = 0;
};

}  // namespace vorneka::linuxshell
