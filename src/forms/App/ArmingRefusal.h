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
  }
  return {};
}

}  // namespace vorneka
