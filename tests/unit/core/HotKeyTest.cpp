// The capture hot key's encodings: registration, menu, dialog, shortcut text.
#include "core/HotKey.h"

#include <gtest/gtest.h>

#include <map>

namespace vorneka {
namespace {

// One stored HotKey1 value, with the menu modifier and the dialog radio button it must map to. The
// registration modifiers are expected to be the value itself, only cast to unsigned.
struct HotKey1Case {
  std::int32_t hotKey1;
  ShiftState menu;
  ModifierRadio radio;
};

class HotKey1Test : public ::testing::TestWithParam<HotKey1Case> {};

TEST_P(HotKey1Test, Encodes) {
  const auto& c = GetParam();
  // Because of the cast, -1 is expected to be passed on as 0xFFFFFFFF rather than rejected.
  EXPECT_EQ(RegistrationModifiers(c.hotKey1), static_cast<std::uint32_t>(c.hotKey1));
  EXPECT_EQ(MenuShiftState(c.hotKey1), c.menu);
  EXPECT_EQ(RadioForHotKey1(c.hotKey1), c.radio);
}

// Only the single-modifier values 1, 2 and 4 map to Alt, Ctrl and Shift. Every other value falls
// back to Shift in the menu and selects no radio: the combined 3, zero and negatives.
INSTANTIATE_TEST_SUITE_P(Cases, HotKey1Test,
                         ::testing::Values(HotKey1Case{1, ShiftState::Alt, ModifierRadio::Alt},
                                           HotKey1Case{2, ShiftState::Ctrl, ModifierRadio::Ctrl},
                                           HotKey1Case{4, ShiftState::Shift, ModifierRadio::Shift},
                                           // hand-edited values: passed on as they are, shown as Shift,
                                           // the dialog's radio buttons left alone
                                           HotKey1Case{3, ShiftState::Shift, ModifierRadio::None},
                                           HotKey1Case{0, ShiftState::Shift, ModifierRadio::None},
                                           HotKey1Case{-1, ShiftState::Shift, ModifierRadio::None}));

// Alt wins when both radios report set. With neither set, the result is Shift, the same fallback
// the menu uses.
TEST(HotKey1FromRadiosTest, AltFirstThenCtrlElseShift) {
  EXPECT_EQ(HotKey1FromRadios(true, true), kModAlt);
  EXPECT_EQ(HotKey1FromRadios(true, false), kModAlt);
  EXPECT_EQ(HotKey1FromRadios(false, true), kModCtrl);
  EXPECT_EQ(HotKey1FromRadios(false, false), kModShift);
}

struct ShortCutCase {
  std::int32_t key;
  ShiftState shift;
  std::uint16_t value;
  std::u16string_view text;
};

class MenuShortCutTest : public ::testing::TestWithParam<ShortCutCase> {};

// The value is checked first and then its text, so a case whose value is 0 must also produce empty
// text.
TEST_P(MenuShortCutTest, ValueAndText) {
  const auto& c = GetParam();
  const std::uint16_t value = MenuShortCut(c.key, c.shift);
  EXPECT_EQ(value, c.value);
  EXPECT_EQ(ShortCutToText(value), c.text);
}

// The value keeps the key code in the low byte and adds the modifier in the high byte: Ctrl is
// 0x4000, Alt 0x8000 and Shift 0x2000. For example, P (80 = 0x50) with Ctrl gives 0x4050, and A
// (0x41) with Shift gives 0x2041. Named keys include F1 at 0x70 up to F24 at 0x87, and "Num 1" at
// 0x61.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuShortCutTest,
    ::testing::Values(ShortCutCase{80, ShiftState::Ctrl, 0x4050, u"Ctrl+P"},
                      ShortCutCase{83, ShiftState::Alt, 0x8053, u"Alt+S"},
                      ShortCutCase{65, ShiftState::Shift, 0x2041, u"Shift+A"},
                      ShortCutCase{90, ShiftState::Ctrl, 0x405A, u"Ctrl+Z"},
                      ShortCutCase{0x31, ShiftState::Ctrl, 0x4031, u"Ctrl+1"},
                      ShortCutCase{0x70, ShiftState::Alt, 0x8070, u"Alt+F1"},
                      ShortCutCase{0x87, ShiftState::Ctrl, 0x4087, u"Ctrl+F24"},
                      ShortCutCase{13, ShiftState::Shift, 0x200D, u"Shift+Enter"},
                      ShortCutCase{27, ShiftState::Ctrl, 0x401B, u"Ctrl+Esc"},
                      ShortCutCase{32, ShiftState::Ctrl, 0x4020, u"Ctrl+Space"},
                      ShortCutCase{0x61, ShiftState::Ctrl, 0x4061, u"Ctrl+Num 1"},
                      // codes with no key name: a value, but no text
                      ShortCutCase{1, ShiftState::Ctrl, 0x4001, u""},
                      ShortCutCase{255, ShiftState::Ctrl, 0x40FF, u""},
                      // above 255 (and below 0): no shortcut at all
                      ShortCutCase{256, ShiftState::Ctrl, 0, u""},
                      ShortCutCase{1000, ShiftState::Shift, 0, u""},
                      ShortCutCase{-1, ShiftState::Alt, 0, u""}));

// 0xE041 sets all three modifier bits (0x2000 | 0x4000 | 0x8000) on key A. The text always lists
// them as Shift, Ctrl, Alt.
TEST(ShortCutToTextTest, ModifiersInShiftCtrlAltOrder) {
  EXPECT_EQ(ShortCutToText(0xE041), u"Shift+Ctrl+Alt+A");
  EXPECT_EQ(ShortCutToText(0), u"");
}

TEST(HotKeyDefaultsTest, CtrlPShownInTheMenu) {
  // The two defaults must combine through the same mapping as a stored setting, so the menu shows
  // Ctrl+P.
  EXPECT_EQ(ShortCutToText(MenuShortCut(kDefaultHotKey2, MenuShiftState(kDefaultHotKey1))), u"Ctrl+P");
}

// The message names the combination as ShortCutToText writes it. Modifier 7 with key 300 has no
// shortcut, since 300 is above 255 and gives value 0 and empty text. The message then uses its
// wording without a key name.
TEST(HotKeyTakenTextTest, NamesTheCombinationAsTheMenuShowsIt) {
  EXPECT_EQ(HotKeyTakenText(2, 80), u"Сочетание Ctrl+P уже занято другой программой. Выберите другое в настройках.");
  EXPECT_EQ(HotKeyTakenText(1, 83), u"Сочетание Alt+S уже занято другой программой. Выберите другое в настройках.");
  EXPECT_EQ(HotKeyTakenText(7, 300),
            u"Сочетание клавиш уже занято другой программой. Выберите другое в настройках.");
}

TEST(HotKeyRefusedTest, ALiveIdentifierOrAHeldCombinationIsRefused) {
  // Keyed by identifier, each entry holding its combination: identifier 80 holds Ctrl+P (2, 80)
  // and identifier 27 holds key 27 with no modifier.
  const std::map<int, HotKeyCombination> held = {{80, {2, 80}}, {27, {0, 27}}};
  struct Case {
    int id, modifiers, key;
    bool refused;
  };
  // A request is refused when its identifier is already a key of the map, or when its modifiers
  // and key equal any held combination. A different modifier on the same key, as with Alt+P, is
  // allowed.
  const Case cases[] = {
      {80, 1, 83, true},   // the identifier is live, whatever the key
      {27, 0, 27, true},   // the same key again under its own identifier
      {83, 2, 80, true},   // Ctrl+P under another identifier
      {13, 0, 27, true},   // Esc under another identifier
      {83, 1, 80, false},  // Alt+P: another combination
      {13, 0, 13, false},  // Enter, not held
      {81, 2, 81, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HotKeyRefused(held, c.id, c.modifiers, c.key), c.refused) << c.id << " " << c.modifiers << "+" << c.key;
  }
  // With nothing held, even the default Ctrl+P is not refused.
  EXPECT_FALSE(HotKeyRefused(std::map<int, HotKeyCombination>{}, 80, 2, 80));
}

TEST(CollidesWithOverlayKeysTest, EnterAndEscOnly) {
  // Every code from -1 to 300 is tried, so only 13 (Enter) and 27 (Esc) may report a collision.
  for (int key = -1; key <= 300; ++key) EXPECT_EQ(CollidesWithOverlayKeys(key), key == 13 || key == 27) << key;
}

}  // namespace
}  // namespace vorneka
