// The tray side of a test: a tray host (trayer) on the virtual display, the
// program's icon in it, and its four-item menu, as the user reaches them.
#pragma once

#include <X11/Xlib.h>

#include <optional>

#include "core/Geometry.h"
#include "e2e/linux/ChildProcess.h"
#include "e2e/linux/Desktop.h"

namespace vorneka::e2e {

class TrayScene {
 public:
  enum Item { kMakeScreenshot = 0, kSettings = 1, kAbout = 2, kExit = 3 };

  TrayScene(const VirtualDisplay& display, Desktop& desktop);

  // Waits for the program's icon in the tray; false when none comes.
  bool WaitForIcon();
  // Opens the menu (right button on the icon, again while it does not
  // open: a fresh icon may not take clicks yet); the menu's window.
  std::optional<Window> OpenMenu();
  // Opens the menu and clicks item; false when the menu did not open.
  bool Choose(Item item);
  // A left click on the icon.
  void ClickIcon();
  // The program's windows carry its name as their class.
  bool Ours(Window w) { return desktop_.ClassName(w) == "vorneka"; }

 private:
  Desktop& desktop_;
  ChildProcess tray_;
  Point centre_;
};

}  // namespace vorneka::e2e
