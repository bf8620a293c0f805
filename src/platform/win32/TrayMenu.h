// The tray icon's popup menu (forms/App/TrayMenu.h), as a Win32 menu whose
// command identifiers are the items' TrayCommand values.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "forms/App/TrayMenu.h"

namespace vorneka::win32 {

class TrayMenu {
 public:
  TrayMenu();
  ~TrayMenu();
  TrayMenu(const TrayMenu&) = delete;
  TrayMenu& operator=(const TrayMenu&) = delete;

  // "Ctrl+P" beside "Сделать скриншот"; empty for no shortcut text.
  void SetShortcutText(const std::u16string& text);

  // Opens the menu at position for owner (which should be the foreground
  // window, or the menu does not close when the user clicks elsewhere) and
  // returns the chosen command, none when dismissed.
  std::optional<TrayCommand> Track(HWND owner, POINT position);

 private:
  HMENU menu_;
};

}  // namespace vorneka::win32
