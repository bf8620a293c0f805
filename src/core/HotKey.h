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

// The notification shown when the capture hot key cannot be registered:
// "Сочетание Ctrl+P уже занято другой программой. Выберите другое в
// настройках." (without a name when the key has none).
std::u16string HotKeyTakenText(std::int32_t hotKey1, std::int32_t hotKey2);

}  // namespace vorneka
