// The X11 session's XEmbed tray: a tray manager owns the selection
// _NET_SYSTEM_TRAY_S<screen> and, as it takes it, announces itself with a
// MANAGER client message to the root window (the system tray protocol).
// Qt docks its icon into such a tray itself, also one that comes later; the
// shell asks here only whether one is there before it makes the icon
// (TrayHostWatch). Stock GNOME on Xorg has none.
#pragma once

#include "platform/linux/common/DisplayTray.h"
#include "platform/linux/x11/XDisplay.h"
#include "platform/linux/x11/XTypes.h"

namespace vorneka::x11 {

class XEmbedTray final : public linuxshell::IDisplayTray {
 public:
  explicit XEmbedTray(XDisplay& display);
  ~XEmbedTray() override;
  XEmbedTray(const XEmbedTray&) = delete;
  XEmbedTray& operator=(const XEmbedTray&) = delete;

  const char* Name() const override { return "XEmbed tray manager"; }
  bool Present() override;
  void Watch(std::function<void()> appeared) override;

 private:
  XDisplay& display_;
  Atom selection_;
  Atom manager_;
  int listener_ = 0;
  std::function<void()> appeared_;
};

}  // namespace vorneka::x11
