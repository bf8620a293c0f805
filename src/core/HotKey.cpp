// Hot-key encodings: registration modifiers, menu shift state and shortcut,
// dialog radio buttons.
#include "core/HotKey.h"

#include <array>
#include <string_view>

namespace vorneka {

namespace {

// These three modifier bits sit above the 8-bit key code in a menu ShortCut value, so MenuShortCut
// can OR one of them in and ShortCutToText can recover the key with a mask of 0xFF.
constexpr std::uint16_t kShortCutShift = 0x2000;
constexpr std::uint16_t kShortCutCtrl = 0x4000;
constexpr std::uint16_t kShortCutAlt = 0x8000;

struct KeyName {
  std::uint8_t key;
  std::u16string_view name;
};

// Keys other than letters, digits and F1..F24 that a shortcut may name.
constexpr std::array<KeyName, 31> kKeyNames = {{
    {0x08, u"BkSp"},  {0x09, u"Tab"},    {0x0D, u"Enter"},  {0x1B, u"Esc"},   {0x20, u"Space"},
    {0x21, u"PgUp"},  {0x22, u"PgDn"},   {0x23, u"End"},    {0x24, u"Home"},  {0x25, u"Left"},
    {0x26, u"Up"},    {0x27, u"Right"},  {0x28, u"Down"},   {0x2D, u"Ins"},   {0x2E, u"Del"},
    {0x6A, u"Num *"}, {0x6B, u"Num +"},  {0x6D, u"Num -"},  {0x6E, u"Num ."}, {0x6F, u"Num /"},
    {0xBA, u";"},     {0xBB, u"="},      {0xBC, u","},      {0xBD, u"-"},     {0xBE, u"."},
    {0xBF, u"/"},     {0xC0, u"`"},      {0xDB, u"["},      {0xDC, u"\\"},    {0xDD, u"]"},
    {0xDE, u"'"},
}};

// Digits and capital letters are their own character, because their key codes equal the character
// codes. 0x60..0x69 are the numeric pad's digits. 0x70..0x87 are F1..F24; for example, 0x7A gives
// number 11 and the text "F11". Every other code is looked up in kKeyNames, and an unknown code
// gives empty text, which callers read as "no name".
std::u16string KeyText(std::uint8_t key) {
  if ((key >= u'0' && key <= u'9') || (key >= u'A' && key <= u'Z')) return std::u16string(1, char16_t(key));
  if (key >= 0x60 && key <= 0x69) return u"Num " + std::u16string(1, char16_t(u'0' + (key - 0x60)));
  if (key >= 0x70 && key <= 0x87) {
    const int number = key - 0x70 + 1;
    std::u16string text = u"F";
    if (number >= 10) text += char16_t(u'0' + number / 10);
    text += char16_t(u'0' + number % 10);
    return text;
  }
  for (const KeyName& k : kKeyNames) {
    if (k.key == key) return std::u16string(k.name);
  }
  return {};
}

}  // namespace

// HotKey1 already stores the window system's modifier code, so it is passed on as it is, including
// values other than 1, 2 and 4.
std::uint32_t RegistrationModifiers(std::int32_t hotKey1) { return static_cast<std::uint32_t>(hotKey1); }

ShiftState MenuShiftState(std::int32_t hotKey1) {
  switch (hotKey1) {
    case kModAlt:
      return ShiftState::Alt;
    case kModCtrl:
      return ShiftState::Ctrl;
    default:
      return ShiftState::Shift;
  }
}

ModifierRadio RadioForHotKey1(std::int32_t hotKey1) {
  switch (hotKey1) {
    case kModAlt:
      return ModifierRadio::Alt;
    case kModCtrl:
      return ModifierRadio::Ctrl;
    case kModShift:
      return ModifierRadio::Shift;
    default:
      return ModifierRadio::None;
  }
}

std::int32_t HotKey1FromRadios(bool altChecked, bool ctrlChecked) {
  if (altChecked) return kModAlt;
  if (ctrlChecked) return kModCtrl;
  return kModShift;
}

// Exactly one modifier bit is set, because a ShiftState holds a single modifier. For example, key
// 80 with Ctrl gives 80 | 0x4000 = 0x4050. The range check keeps the key clear of the flag bits.
std::uint16_t MenuShortCut(std::int32_t key, ShiftState shift) {
  if (key < 0 || key > 255) return 0;
  std::uint16_t flag = kShortCutShift;
  if (shift == ShiftState::Ctrl) flag = kShortCutCtrl;
  if (shift == ShiftState::Alt) flag = kShortCutAlt;
  return static_cast<std::uint16_t>(key | flag);
}

// The key name is resolved first, so 0 or an unnamed code gives empty text rather than a bare
// "Ctrl+". For example, 0x4050 gives "Ctrl+P".
std::u16string ShortCutToText(std::uint16_t shortCut) {
  const std::u16string key = KeyText(static_cast<std::uint8_t>(shortCut & 0xFF));
  if (key.empty()) return {};
  std::u16string text;
  if (shortCut & kShortCutShift) text += u"Shift+";
  if (shortCut & kShortCutCtrl) text += u"Ctrl+";
  if (shortCut & kShortCutAlt) text += u"Alt+";
  return text + key;
}

bool CollidesWithOverlayKeys(std::int32_t hotKey2) {
  return hotKey2 == kConfirmHotKeyId || hotKey2 == kCancelHotKeyId;
}

// The name is built through the same menu encodings, so the notification names the key the way the
// tray menu shows it. When the key has no name, the message falls back to the generic phrase
// without one.
std::u16string HotKeyTakenText(std::int32_t hotKey1, std::int32_t hotKey2) {
  const std::u16string name = ShortCutToText(MenuShortCut(hotKey2, MenuShiftState(hotKey1)));
  const std::u16string combination = name.empty() ? u"Сочетание клавиш" : u"Сочетание " + name;
  return combination + u" уже занято другой программой. Выберите другое в настройках.";
}

}  // namespace vorneka
