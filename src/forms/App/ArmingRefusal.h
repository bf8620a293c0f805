// Why an arming showed no overlay, and how the tray's notification tells
// the user. The capture then ends as Esc ends it. A shell picks the reason;
// the words are the same whichever back end refused.
#pragma once

#include <string_view>

namespace vorneka {

enum class ArmingRefusal {
  kKeyboardHeld,     // another program holds the keyboard (a menu, a screen locker)
  kScreenLayout,     // the screen stores its pixels in a way the overlay cannot show
  kNoOverlayLayer,   // a Wayland desktop without a layer over the windows
  kNoWindows,        // a Wayland desktop without ordinary windows either
  kNoScreenPicture,  // the desktop's portal took no picture of the screen
  kScreenPictureRefused,  // the desktop's portal refused the picture (the user or its settings said no)
  kNoScreenshotService,   // the desktop offers no portal for pictures of the screen
};

constexpr std::u16string_view ArmingRefusalText(ArmingRefusal reason) {
  switch (reason) {
    case ArmingRefusal::kKeyboardHeld:
      return u"Клавиатуру держит другая программа: снимок экрана не начат.";
    case ArmingRefusal::kScreenLayout:
      return u"Экран с таким представлением цветов не поддерживается: снимок экрана не начат.";
    case ArmingRefusal::kNoOverlayLayer:
      return u"Этот рабочий стол не даёт программам слой поверх окон: снимок экрана не начат.";
    case ArmingRefusal::kNoWindows:
      return u"Этот рабочий стол не даёт программам окон: снимок экрана не начат.";
    case ArmingRefusal::kNoScreenPicture:
      return u"Рабочий стол не дал снимок экрана: снимок экрана не начат.";
    case ArmingRefusal::kScreenPictureRefused:
      return u"Рабочий стол отказал программе в снимке экрана: снимок экрана не начат. "
             u"Разрешить его можно в настройках конфиденциальности рабочего стола.";
    case ArmingRefusal::kNoScreenshotService:
      return u"На этом рабочем столе нет службы снимков экрана (xdg-desktop-portal): снимок экрана не начат.";
  }
  return {};
}

}  // namespace vorneka
