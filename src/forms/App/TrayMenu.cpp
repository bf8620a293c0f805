// See TrayMenu.h.
#include "forms/App/TrayMenu.h"

#include "forms/Background/TForm_Background.h"

namespace vorneka {

std::u16string TrayMenuCaption(TrayCommand command, std::u16string_view shortcut) {
  std::u16string caption;
  // If several items matched, the last would win; a command missing from kTrayMenu leaves the
  // caption empty.
  for (const TrayMenuItem& item : kTrayMenu) {
    if (item.command == command) caption = item.caption;
  }
  // Only the screenshot item takes the shortcut after a tab: "Ctrl+P" gives "Сделать
  // скриншот\tCtrl+P".
  if (command == TrayCommand::kMakeScreenshot && !shortcut.empty()) {
    caption += u'\t';
    caption += shortcut;
  }
  return caption;
}

void RunTrayCommand(TForm_Background& form, TrayCommand command) {
  // A value outside the four enumerators matches no case, so nothing runs.
  switch (command) {
    case TrayCommand::kMakeScreenshot: form.MakeScreenshotClick(); break;
    case TrayCommand::kProgramSettings: form.ProgramSettingsClick(); break;
    case TrayCommand::kAbout: form.AboutClick(); break;
    case TrayCommand::kExit: form.ExitClick(); break;
  }
}

}  // namespace vorneka
