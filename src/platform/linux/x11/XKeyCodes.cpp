// See XKeyCodes.h.
#include "platform/linux/x11/XKeyCodes.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>

namespace vorneka::x11 {
namespace {

// evdev keycodes of the letters A-Z on a QWERTY keyboard, for servers whose
// layouts carry no Latin letters at all.
constexpr std::array<KeyCode, 26> kQwertyLetters = {
    38, 56, 54, 40, 26, 41, 42, 43, 31, 44, 45, 46, 58,  // A-M
    57, 32, 33, 24, 27, 39, 28, 30, 55, 25, 53, 29, 52,  // N-Z
};

std::vector<KeySym> KeySymsForVirtualKey(int vk) {
  if (vk >= 'A' && vk <= 'Z') return {KeySym(XK_a + (vk - 'A'))};
  if (vk >= '0' && vk <= '9') return {KeySym(XK_0 + (vk - '0'))};
  if (vk >= 0x70 && vk <= 0x87) return {KeySym(XK_F1 + (vk - 0x70))};  // VK_F1..VK_F24
  switch (vk) {
    case 0x0D: return {XK_Return, XK_KP_Enter};  // VK_RETURN is both Enter keys
    case 0x1B: return {XK_Escape};
    case 0x20: return {XK_space};
    default: return {};
  }
}

}  // namespace

std::vector<KeyCode> KeyCodesForVirtualKey(Display* display, int virtualKey) {
  std::vector<KeyCode> codes;
  for (const KeySym sym : KeySymsForVirtualKey(virtualKey)) {
    // The core keymap lists the symbols of every group, so a Latin letter is
    // found while a Cyrillic group is active too.
    const KeyCode code = XKeysymToKeycode(display, sym);
    if (code != 0 && std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  }
  if (codes.empty() && virtualKey >= 'A' && virtualKey <= 'Z') codes.push_back(kQwertyLetters[virtualKey - 'A']);
  return codes;
}

int VirtualKeyForKeySym(KeySym sym) {
  if (sym >= XK_A && sym <= XK_Z) sym += XK_a - XK_A;
  if (sym >= XK_a && sym <= XK_z) return 'A' + int(sym - XK_a);
  if (sym >= XK_0 && sym <= XK_9) return '0' + int(sym - XK_0);
  if (sym >= XK_F1 && sym <= XK_F24) return 0x70 + int(sym - XK_F1);
  switch (sym) {
    case XK_Return:
    case XK_KP_Enter: return 0x0D;
    case XK_Escape: return 0x1B;
    case XK_space: return 0x20;
    default: return 0;
  }
}

int LatinLetterForKeyCode(Display* display, unsigned keycode) {
  auto latin = [](KeySym sym) -> int {
    const int vk = VirtualKeyForKeySym(sym);
    return vk >= 'A' && vk <= 'Z' ? vk : 0;
  };
  // The keymap is read at each press: it is small, and a layout switched
  // meanwhile is then always seen.
  XkbDescPtr map = XkbGetMap(display, XkbKeySymsMask | XkbKeyTypesMask, XkbUseCoreKbd);
  int letter = 0;
  if (map != nullptr && keycode >= map->min_key_code && keycode <= map->max_key_code) {
    XkbStateRec state{};
    const int active = XkbGetState(display, XkbUseCoreKbd, &state) == Success ? state.group : 0;
    const int groups = XkbKeyNumGroups(map, keycode);
    if (active < groups) letter = latin(XkbKeySymEntry(map, keycode, 0, active));
    for (int group = 0; letter == 0 && group < groups; ++group) letter = latin(XkbKeySymEntry(map, keycode, 0, group));
  }
  if (map != nullptr) XkbFreeKeyboard(map, 0, True);
  if (letter != 0) return letter;
  // No group names a Latin letter here (a Cyrillic-only layout): the letter
  // at this key's place on a US keyboard.
  const auto place = std::find(kQwertyLetters.begin(), kQwertyLetters.end(), KeyCode(keycode));
  return place == kQwertyLetters.end() ? 0 : 'A' + int(place - kQwertyLetters.begin());
}

unsigned ModifierMaskForHotKeyCode(int modifiers) {
  unsigned mask = 0;
  if (modifiers & 1) mask |= Mod1Mask;
  if (modifiers & 2) mask |= ControlMask;
  if (modifiers & 4) mask |= ShiftMask;
  if (modifiers & 8) mask |= Mod4Mask;
  return mask;
}

unsigned NumLockMask(Display* display) {
  unsigned mask = 0;
  XModifierKeymap* map = XGetModifierMapping(display);
  if (map == nullptr) return 0;
  const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
  for (int modifier = 0; modifier < 8 && numLock != 0; ++modifier) {
    for (int i = 0; i < map->max_keypermod; ++i) {
      if (map->modifiermap[modifier * map->max_keypermod + i] == numLock) mask = 1u << modifier;
    }
  }
  XFreeModifiermap(map);
  return mask;
}

}  // namespace vorneka::x11
