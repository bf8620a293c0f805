// The tray icon's popup menu: four items without separators, the first
// showing the capture hot key as its shortcut text at the right.
#pragma once

#include <windows.h>

#include <string>

namespace vorneka::win32 {

class TrayMenu {
 public:
  enum Command : UINT { kNone = 0, kMakeScreenshot = 1, kProgramSettings, kAbout, kExit };

  TrayMenu();
  ~TrayMenu();
  TrayMenu(const TrayMenu&) = delete;
  TrayMenu& operator=(const TrayMenu&) = delete;

  // "Ctrl+P" beside "Сделать скриншот"; empty for no shortcut text.
  void SetShortcutText(const std::u16string& text);

  // Opens the menu at position for owner (which should be the foreground
  // window, or the menu does not close when the user clicks elsewhere) and
  // returns the chosen command, kNone when dismissed.
  Command Track(HWND owner, POINT position);

 private:
  HMENU menu_;
};

}  // namespace vorneka::win32
