// See XKeyGrabs.h.
#include "platform/linux/x11/XKeyGrabs.h"

// Before Xlib, whose None macro would break its names.
#include "core/HotKey.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

#include "platform/linux/x11/XKeyCodes.h"

namespace vorneka::x11 {
namespace {

constexpr unsigned kHotKeyModifiers = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

}  // namespace

XKeyGrabs::XKeyGrabs(XDisplay& display, std::function<void(int)> pressed)
    : display_(display), pressed_(std::move(pressed)), numLock_(NumLockMask(display.Get())) {
  // First: while the overlay holds the keyboard, the keys come to its window
  // instead of through the grabs on the root, and a hot key among them must
  // still be one.
  listener_ = display_.AddListener([this](const XEvent& event) { return OnEvent(event); }, true);
}

XKeyGrabs::~XKeyGrabs() {
  display_.RemoveListener(listener_);
  for (const auto& [id, key] : keys_) Ungrab(Combos(key, numLock_));
  XFlush(display_.Get());
}

std::vector<XKeyGrabs::Combo> XKeyGrabs::Combos(const HotKey& key, unsigned numLock) {
  // With and without Caps Lock and Num Lock, so the key works whichever of
  // them is on.
  std::vector<unsigned> locks = {0, LockMask};
  if (numLock != 0) locks.insert(locks.end(), {numLock, numLock | LockMask});
  std::vector<Combo> combos;
  for (const KeyCodeValue code : key.codes) {
    for (const unsigned lock : locks) combos.push_back({code, key.mask | lock});
  }
  return combos;
}

bool XKeyGrabs::Register(int id, int modifiers, int virtualKey) {
  if (HotKeyRefused(keys_, id, modifiers, virtualKey)) return false;
  HotKey key{modifiers, virtualKey, ModifierMaskForHotKeyCode(modifiers),
             KeyCodesForVirtualKey(display_.Get(), virtualKey)};
  if (key.codes.empty() || !Grab(Combos(key, numLock_))) return false;
  keys_.emplace(id, std::move(key));
  return true;
}

bool XKeyGrabs::Unregister(int id) {
  const auto it = keys_.find(id);
  if (it == keys_.end()) return false;
  Ungrab(Combos(it->second, numLock_));
  keys_.erase(it);
  XFlush(display_.Get());
  return true;
}

bool XKeyGrabs::Grab(const std::vector<Combo>& combos) {
  Display* dpy = display_.Get();
  // A grab another client holds fails with BadAccess; then the key is not
  // ours, and the combinations that did succeed are given back.
  const int error = display_.Trapped([&] {
    for (const Combo& c : combos) XGrabKey(dpy, c.code, c.modifiers, display_.Root(), False, GrabModeAsync, GrabModeAsync);
  });
  if (error == 0) return true;
  display_.Trapped([&] { Ungrab(combos); });
  return false;
}

void XKeyGrabs::Ungrab(const std::vector<Combo>& combos) {
  for (const Combo& c : combos) XUngrabKey(display_.Get(), c.code, c.modifiers, display_.Root());
}

void XKeyGrabs::FollowKeymap() {
  // X sends a mapping notice whenever input switches between devices (XTest
  // after a real keyboard, say), mostly with the same map: the grabs change
  // only where keys moved, and the new ones are taken before the old ones
  // are given back, so no press falls between the two.
  const unsigned numLock = NumLockMask(display_.Get());
  for (auto& [id, key] : keys_) {
    HotKey moved = key;
    moved.codes = KeyCodesForVirtualKey(display_.Get(), key.virtualKey);
    const auto before = Combos(key, numLock_);
    const auto after = Combos(moved, numLock);
    std::vector<Combo> gained, lost;
    for (const Combo& c : after) {
      if (std::find(before.begin(), before.end(), c) == before.end()) gained.push_back(c);
    }
    for (const Combo& c : before) {
      if (std::find(after.begin(), after.end(), c) == after.end()) lost.push_back(c);
    }
    if (gained.empty() && lost.empty()) continue;
    if (!gained.empty() && !Grab(gained)) continue;  // keep the old grabs rather than none
    Ungrab(lost);
    key = std::move(moved);
  }
  numLock_ = numLock;
}

bool XKeyGrabs::OnEvent(const XEvent& event) {
  if (event.type == MappingNotify) {
    // A new keyboard layout may move the letters: grab them where they are now.
    XMappingEvent mapping = event.xmapping;
    XRefreshKeyboardMapping(&mapping);
    if (mapping.request == MappingKeyboard || mapping.request == MappingModifier) FollowKeymap();
    return false;
  }
  // On the root through a grab, or on the overlay's window while it holds
  // the keyboard (this connection selects keys on no other window).
  if (event.type != KeyPress) return false;
  const unsigned mask = event.xkey.state & kHotKeyModifiers;
  for (const auto& [id, key] : keys_) {
    if (key.mask != mask) continue;
    for (const KeyCode code : key.codes) {
      if (code != event.xkey.keycode) continue;
      const int found = id;  // the handler may register and release keys
      pressed_(found);
      return true;
    }
  }
  return false;
}

}  // namespace vorneka::x11
