// See XEmbedTray.h.
#include "platform/linux/x11/XEmbedTray.h"

#include <X11/Xlib.h>

#include <string>
#include <utility>

namespace vorneka::x11 {

XEmbedTray::XEmbedTray(XDisplay& display)
    : display_(display),
      selection_(XInternAtom(display.Get(), ("_NET_SYSTEM_TRAY_S" + std::to_string(display.ScreenNumber())).c_str(),
                             False)),
      manager_(XInternAtom(display.Get(), "MANAGER", False)) {}

// Passing an empty callback stops any watch, so the listener and the root's event selection are
// dropped before the display outlives this object.
XEmbedTray::~XEmbedTray() { Watch(nullptr); }

// A tray manager is there exactly when some client owns this screen's tray selection; each call
// asks the server afresh.
bool XEmbedTray::Present() { return XGetSelectionOwner(display_.Get(), selection_) != None; }

void XEmbedTray::Watch(std::function<void()> appeared) {
  const bool watching = static_cast<bool>(appeared_);
  appeared_ = std::move(appeared);
  // Swapping one callback for another only replaces it; the listener and the event mask change
  // only when watching turns on or off.
  if (static_cast<bool>(appeared_) == watching) return;
  if (!watching) {
    listener_ = display_.AddListener([this](const XEvent& event) {
      // The MANAGER message carries the selection it announces in data.l[1], so a manager of
      // another screen or selection is ignored.
      if (!appeared_ || event.type != ClientMessage || event.xclient.window != display_.Root() ||
          event.xclient.message_type != manager_ || event.xclient.format != 32 ||
          static_cast<Atom>(event.xclient.data.l[1]) != selection_) {
        return false;
      }
      appeared_();
      return true;
    });
  } else {
    display_.RemoveListener(listener_);
    listener_ = 0;
  }
  // The announcement goes to clients that ask for the root window's
  // structure events; nothing else of this connection asks for the root's.
  XSelectInput(display_.Get(), display_.Root(), appeared_ ? StructureNotifyMask : NoEventMask);
  // Sends the new event mask at once rather than with the next batch of requests.
  XFlush(display_.Get());
}

}  // namespace vorneka::x11
