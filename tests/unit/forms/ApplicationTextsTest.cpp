// The application title from the executable's name, and the single-instance
// guard's fixed name and warning.
#include <gtest/gtest.h>

#include <string>

#include "forms/App/ApplicationTitle.h"
#include "forms/App/ArmingRefusal.h"
#include "forms/App/FirstStart.h"
#include "forms/App/SingleInstance.h"

namespace vorneka {
namespace {

TEST(ApplicationTitle, IsTheFileNameUpToItsFirstFullStopWithTheRestInLowerCase) {
  struct Case {
    const char16_t* exe;
    const char16_t* title;
  };
  // The title is cut at the file name's first full stop, never at one in the folders. Its first
  // character is upper case and the rest lower, for Latin, Cyrillic and Latin-1 letters alike; a
  // caseless × stays as it is. A name starting with a full stop, or an empty path, gives an empty
  // title.
  const Case cases[] = {
      {u"C:\\Program Files\\Vorneka\\Vorneka.exe", u"Vorneka"},
      {u"C:\\Tools\\VORNEKA.EXE", u"Vorneka"},
      {u"/opt/vorneka/bin/vorneka", u"vorneka"},
      {u"C:\\dir.with.dots\\ScreenShot.v2.exe", u"Screenshot"},
      {u"C:\\Программы\\ВОРНЕКА.exe", u"Ворнека"},
      {u"ЁЖИК.exe", u"Ёжик"},
      {u"ÀÉÎ×.exe", u"Àéî×"},
      {u".hidden.exe", u""},
      {u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(ApplicationTitle(c.exe), c.title);
}

TEST(SingleInstance, TheNameIs19AsciiLettersAndDigitsAndTheWarningHasTwoLines) {
  const std::u16string name = kSingleInstanceName;
  EXPECT_EQ(name.size(), 19u);
  // The name is checked one code unit at a time, and any failing unit is printed as a number.
  for (char16_t c : name)
    EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) << int(c);
  EXPECT_EQ(std::u16string(kSingleInstanceCaption), u"Ворнека");
  // The warning's two lines are joined by CR LF.
  EXPECT_EQ(std::u16string(kSingleInstanceText),
            u"Одна копия программы уже открыта.\r\nЗапуск нескольких копий программы невозможен.");
}

TEST(ArmingRefusal, EachReasonIsToldInItsOwnWords) {
  struct Case {
    ArmingRefusal reason;
    const char16_t* text;
  };
  // Each reason listed here has its own full sentence, compared exactly.
  const Case cases[] = {
      {ArmingRefusal::kKeyboardHeld, u"Клавиатуру держит другая программа: снимок экрана не начат."},
      {ArmingRefusal::kScreenLayout,
       u"Экран с таким представлением цветов не поддерживается: снимок экрана не начат."},
      {ArmingRefusal::kNoOverlayLayer,
       u"Этот рабочий стол не даёт программам слой поверх окон: снимок экрана не начат."},
      {ArmingRefusal::kNoWindows, u"Этот рабочий стол не даёт программам окон: снимок экрана не начат."},
      {ArmingRefusal::kNoScreenPicture, u"Рабочий стол не дал снимок экрана: снимок экрана не начат."},
      {ArmingRefusal::kScreenPictureRefused,
       u"Рабочий стол отказал программе в снимке экрана: снимок экрана не начат. "
       u"Разрешить его можно в настройках конфиденциальности рабочего стола."},
      {ArmingRefusal::kNoScreenshotService,
       u"На этом рабочем столе нет службы снимков экрана (xdg-desktop-portal): снимок экрана не начат."},
  };
  for (const Case& c : cases) EXPECT_EQ(std::u16string(ArmingRefusalText(c.reason)), c.text);
}

// The first start's notification names the hot key as the tray menu shows
// it, and no keys when the menu shows none.
TEST(FirstStartText, NamesTheHotKeyAsTheMenuShowsIt) {
  EXPECT_EQ(FirstStartText(u"Ctrl+P"), u"Ворнека работает: значок в области уведомлений, Ctrl+P — снимок");
  EXPECT_EQ(FirstStartText(u"Alt+S"), u"Ворнека работает: значок в области уведомлений, Alt+S — снимок");
  // With no hot-key text, the comma and the key part are left out entirely.
  EXPECT_EQ(FirstStartText(u""), u"Ворнека работает: значок в области уведомлений");
}

}  // namespace
}  // namespace vorneka
