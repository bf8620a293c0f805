// What a desktop without a tray (stock GNOME) is told once per user: the
// program runs, and the way to its commands is the menu of its entry in the
// desktop's list of applications, where the desktop entry's actions are.
#pragma once

#include <string_view>

namespace vorneka {

inline constexpr std::u16string_view kNoTrayNoticeText =
    u"Ворнека работает, но области уведомлений для её значка на этом рабочем столе нет. "
    u"«Сделать скриншот», «Настройки», «О программе» и «Выход» — в меню значка Ворнеки "
    u"в списке приложений (правый щелчок). Значок на панели появится с расширением AppIndicator "
    u"(в Debian — пакет gnome-shell-extension-appindicator).";

}  // namespace vorneka
