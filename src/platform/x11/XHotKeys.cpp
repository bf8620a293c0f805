// See XHotKeys.h.
#include "platform/x11/XHotKeys.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/x11/XKeyCodes.h"

namespace vorneka::x11 {
namespace {

// Only these modifiers count when a press is matched; Caps Lock, Num Lock and other state bits are
// masked off in OnEvent.
constexpr unsigned kHotKeyModifiers = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

}  // namespace

XHotKeys::XHotKeys(XDisplay& display, std::function<void(int)> pressed)
    : display_(display), pressed_(std::move(pressed)), numLock_(NumLockMask(display.Get())) {
  // The listener captures this; the destructor removes it before the grabs are given back.
  listener_ = display_.AddListener([this](const XEvent& event) { return OnEvent(event); });
}

XHotKeys::~XHotKeys() {
  display_.RemoveListener(listener_);
  for (const auto& [id, key] : keys_) Ungrab(key);
  XFlush(display_.Get());
}

// A passive grab matches one exact modifier state, so each key code is grabbed once per lock
// combination: with a Num Lock mask of Mod2Mask the list is 0, LockMask, Mod2Mask and
// Mod2Mask|LockMask, four grabs per code.
std::vector<unsigned> XHotKeys::LockVariants() const {
  std::vector<unsigned> variants = {0, LockMask};
  if (numLock_ != 0) {
    variants.push_back(numLock_);
    variants.push_back(numLock_ | LockMask);
  }
  return variants;
}

bool XHotKeys::Register(int id, int modifiers, int virtualKey) {
  // An id already in use, or the same modifiers and key under another id, is refused before
  // anything is grabbed.
  if (keys_.count(id) != 0) return false;
  for (const auto& [otherId, other] : keys_) {
    if (other.modifiers == modifiers && other.virtualKey == virtualKey) return false;
  }
  HotKey key{modifiers, virtualKey, ModifierMaskForHotKeyCode(modifiers),
             KeyCodesForVirtualKey(display_.Get(), virtualKey)};
  // No key code for virtualKey in the current mapping, or a refused grab, leaves nothing
  // registered.
  if (key.codes.empty() || !Grab(key)) return false;
  keys_.emplace(id, std::move(key));
  return true;
}

bool XHotKeys::Unregister(int id) {
  const auto it = keys_.find(id);
  if (it == keys_.end()) return false;
  Ungrab(it->second);
  keys_.erase(it);
  XFlush(display_.Get());
  return true;
}

bool XHotKeys::Grab(HotKey& key) {
  Display* dpy = display_.Get();
  // A grab another client holds fails with BadAccess; then the key is not
  // ours, and the variants that did succeed are given back.
  const int error = display_.Trapped([&] {
    for (const KeyCode code : key.codes) {
      for (const unsigned lock : LockVariants()) {
        XGrabKey(dpy, code, key.mask | lock, display_.Root(), False, GrabModeAsync, GrabModeAsync);
      }
    }
  });
  if (error == 0) return true;
  display_.Trapped([&] { Ungrab(key); });
  return false;
}

void XHotKeys::Ungrab(const HotKey& key) {
  for (const KeyCode code : key.codes) {
    for (const unsigned lock : LockVariants()) {
      XUngrabKey(display_.Get(), code, key.mask | lock, display_.Root());
    }
  }
}

// Every grab is dropped under the old key codes and Num Lock mask before both are read again;
// Grab's result is not checked, so a key stays in keys_ whether or not its new grab succeeds.
void XHotKeys::RegrabAll() {
  for (auto& [id, key] : keys_) Ungrab(key);
  numLock_ = NumLockMask(display_.Get());
  for (auto& [id, key] : keys_) {
    key.codes = KeyCodesForVirtualKey(display_.Get(), key.virtualKey);
    Grab(key);
  }
}

bool XHotKeys::OnEvent(const XEvent& event) {
  if (event.type == MappingNotify) {
    // A new keyboard layout may move the letters: grab them where they are now.
    XMappingEvent mapping = event.xmapping;
    // XRefreshKeyboardMapping takes a non-const pointer, hence the copy of the event.
    XRefreshKeyboardMapping(&mapping);
    if (mapping.request == MappingKeyboard || mapping.request == MappingModifier) RegrabAll();
    return false;
  }
  if (event.type != KeyPress || event.xkey.window != display_.Root()) return false;
  // Masking the state means a press with Caps Lock or Num Lock on matches the same hot key as one
  // without.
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
