// The parts of the running program that belong to the shell and that the
// overlay form's handlers reach: the tray menu's shortcut text, the two
// dialogs, a notification from the tray icon and the end of the message
// loop.
#pragma once

#include <string>

namespace vorneka {

class IApplication {
 public:
  virtual ~IApplication() = default;

  // Text shown beside the tray menu item "Сделать скриншот" ("Ctrl+P");
  // empty for none.
  virtual void SetMakeScreenshotShortcut(const std::u16string& text) = 0;

  // Shows the settings dialog or the About dialog without waiting (not
  // modal); one that is already shown is only brought to the front.
  virtual void ShowSettingsDialog() = 0;
  virtual void ShowAboutDialog() = 0;

  // Shows text as a notification from the tray icon (a balloon on Windows,
  // the desktop's notification on Linux), without waiting. Before the icon
  // exists the shell keeps it and shows it once the icon is there.
  virtual void ShowNotification(const std::u16string& text) = 0;

  // Ends the message loop; the program then exits. Called once the main
  // form has closed.
  virtual void Terminate() = 0;
};

}  // namespace vorneka
