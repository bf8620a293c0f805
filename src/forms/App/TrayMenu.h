// The tray icon's menu, the same in both shells: four items without
// separators, in this order, the first showing the capture hot key's text
// in the menu's shortcut column ("Сделать скриншот\tCtrl+P"). A shell builds
// its menu from kTrayMenu and hands the chosen command to RunTrayCommand.
#pragma once

#include <string>
#include <string_view>

namespace vorneka {

class TForm_Background;

// Numbered from 1: a Win32 menu's command identifiers, where 0 is none.
enum class TrayCommand { kMakeScreenshot = 1, kProgramSettings, kAbout, kExit };

struct TrayMenuItem {
  TrayCommand command;
  std::u16string_view caption;
};

inline constexpr TrayMenuItem kTrayMenu[] = {
    {TrayCommand::kMakeScreenshot, u"Сделать скриншот"},
    {TrayCommand::kProgramSettings, u"Настройки"},
    {TrayCommand::kAbout, u"О программе"},
    {TrayCommand::kExit, u"Выход"},
};

// The item's caption with shortcut (the capture hot key's text, e.g.
// "Ctrl+P") after a tab, which menus show in their shortcut column; only
// "Сделать скриншот" carries one, and an empty shortcut adds nothing.
std::u16string TrayMenuCaption(TrayCommand command, std::u16string_view shortcut);

// The form's handler for the chosen item.
void RunTrayCommand(TForm_Background& form, TrayCommand command);

}  // namespace vorneka
