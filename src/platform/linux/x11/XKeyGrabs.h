// System-wide hot keys on X11: passive key grabs on the root window, so a
// key reaches the program whichever window has the focus, as RegisterHotKey
// does on Windows. A hot key is identified by a number; registering an
// identifier that is live, or a key another client has grabbed, fails
// quietly and changes nothing.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/linux/x11/XDisplay.h"

namespace vorneka::x11 {

class XKeyGrabs {
 public:
  // pressed(id) runs on each press of a registered key (key repeat included).
  XKeyGrabs(XDisplay& display, std::function<void(int id)> pressed);
  ~XKeyGrabs();
  XKeyGrabs(const XKeyGrabs&) = delete;
  XKeyGrabs& operator=(const XKeyGrabs&) = delete;

  // modifiers: hot-key modifier code (1 Alt, 2 Ctrl, 4 Shift); virtualKey:
  // a Windows virtual-key code. False when the identifier is live, the key is
  // unknown, this program or another holds the combination already.
  bool Register(int id, int modifiers, int virtualKey);
  // False when the identifier was not registered.
  bool Unregister(int id);
  bool IsRegistered(int id) const { return keys_.count(id) != 0; }

 private:
  struct HotKey {
    int modifiers = 0;
    int virtualKey = 0;
    unsigned mask = 0;
    std::vector<KeyCodeValue> codes;
  };

  // One passive grab: a keycode with an exact modifier set.
  struct Combo {
    KeyCodeValue code = 0;
    unsigned modifiers = 0;
    friend bool operator==(const Combo&, const Combo&) = default;
  };

  static std::vector<Combo> Combos(const HotKey& key, unsigned numLock);
  bool Grab(const std::vector<Combo>& combos);
  void Ungrab(const std::vector<Combo>& combos);
  void FollowKeymap();
  bool OnEvent(const XEvent& event);

  XDisplay& display_;
  std::function<void(int)> pressed_;
  std::map<int, HotKey> keys_;
  unsigned numLock_ = 0;
  int listener_ = 0;
};

}  // namespace vorneka::x11
