// How the capture hot key's two settings fields are encoded for the window
// system's registration, for the tray menu's shortcut and its text, and for
// the settings dialog's radio buttons. The platform shells and the forms
// call these so the encodings exist once.
#pragma once

#include <cstdint>
#include <string>

namespace vorneka {

// Identifiers of the two fixed hot keys; the capture hot key's identifier
// is its own key code (HotKey2).
constexpr std::int32_t kCancelHotKeyId = 27;   // Esc
constexpr std::int32_t kConfirmHotKeyId = 13;  // Enter
constexpr std::int32_t kVkEscape = 27;
constexpr std::int32_t kVkReturn = 13;

// The window system's hot-key modifier codes, as HotKey1 stores them.
constexpr std::int32_t kModAlt = 1;
constexpr std::int32_t kModCtrl = 2;
constexpr std::int32_t kModShift = 4;

// Defaults of the capture hot key: Ctrl+P.
constexpr std::int32_t kDefaultHotKey1 = kModCtrl;
constexpr std::int32_t kDefaultHotKey2 = 80;

// The menu's shift state for a shortcut.
enum class ShiftState { Shift, Ctrl, Alt };

// The settings dialog's modifier radio buttons; None leaves them as they are.
enum class ModifierRadio { None, Alt, Ctrl, Shift };

// The modifiers handed to the registration: the value itself, unchecked.
std::uint32_t RegistrationModifiers(std::int32_t hotKey1);

// Alt for 1, Ctrl for 2, Shift for 4 and for every other value.
ShiftState MenuShiftState(std::int32_t hotKey1);

// The radio button to check when the dialog opens; None for values other
// than 1, 2 and 4.
ModifierRadio RadioForHotKey1(std::int32_t hotKey1);

// HotKey1 from the radio buttons at the dialog's OK: Alt is tested first,
// then Ctrl, otherwise Shift.
std::int32_t HotKey1FromRadios(bool altChecked, bool ctrlChecked);

// The menu item's ShortCut value: 0 (none) for a key code outside 0..255,
// otherwise the key code plus 0x2000 Shift, 0x4000 Ctrl or 0x8000 Alt.
std::uint16_t MenuShortCut(std::int32_t key, ShiftState shift);

// The text shown beside the menu caption: "Ctrl+P", "Alt+S", "Shift+A".
// Modifiers in the order Shift, Ctrl, Alt. Empty for 0 and for key codes
// that have no name.
std::u16string ShortCutToText(std::uint16_t shortCut);

// True for the HotKey2 values the overlay's own keys use, whatever HotKey1
// is: the capture hot key's identifier is HotKey2 itself, so with 13 or 27
// it shares the identifier of confirm (Enter) or cancel (Esc). Ctrl+Enter
// would then re-arm where Enter should save, and every arming's own Esc
// registration would fail while its press cancelled; no modifier can tell
// the two apart in WMHotKey. Such a value is refused like a taken key.
bool CollidesWithOverlayKeys(std::int32_t hotKey2);

// A hot key as registered: the settings' modifier code and the key code.
struct HotKeyCombination {
  int modifiers = 0;
  int virtualKey = 0;
};

// The rule every shell applies before it asks the window system for a hot
// key: refused when the identifier is live, or when this program holds the
// same combination under another identifier (Windows would keep a second
// key under a live identifier, and X and the Wayland shell would take one
// key twice; a press must name exactly one identifier). `held` maps each
// live identifier to a value with .modifiers and .virtualKey.
template <typename HeldKeys>
bool HotKeyRefused(const HeldKeys& held, int id, int modifiers, int virtualKey) {
  if (held.count(id) != 0) return true;
  for (const auto& [heldId, key] : held) {
    if (key.modifiers == modifiers && key.virtualKey == virtualKey) return true;
  }
  return false;
}

// The notification shown when the capture hot key cannot be registered:
// "Сочетание Ctrl+P уже занято другой программой. Выберите другое в
// настройках." (without a name when the key has none).
std::u16string HotKeyTakenText(std::int32_t hotKey1, std::int32_t hotKey2);

}  // namespace vorneka
