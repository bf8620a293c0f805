// The running program's parts in a Wayland session, wired together: the
// Wayland back end (overlay, screen copies, clipboard, hot keys matched on
// the overlay's keyboard) and the Qt parts both back ends share (tray,
// timers, text, dialogs, message boxes), and the forms. main() makes one
// after the single-instance check; the benchmarks make one on a headless
// compositor.
#pragma once

#include <memory>
#include <string>

#include "core/SettingsPlace.h"
#include "forms/About/TForm_About.h"
#include "forms/Background/CaptureOutput.h"
#include "forms/Background/TForm_Background.h"
#include "forms/SettingsProgram/TForm_SettingsProgram.h"
#include "platform/linux/wayland/WaylandClipboard.h"
#include "platform/linux/wayland/WaylandConnection.h"
#include "platform/linux/wayland/WaylandHotKeys.h"
#include "platform/linux/wayland/WaylandOverlay.h"
#include "platform/linux/wayland/WaylandScreenGrab.h"
#include "platform/linux/common/AboutDialog.h"
#include "platform/linux/common/ErrorBox.h"
#include "platform/linux/common/PlacedSettingsFile.h"
#include "platform/linux/common/QtAddressOpener.h"
#include "platform/linux/common/QtFolderBrowser.h"
#include "platform/linux/common/QtTextRenderer.h"
#include "platform/linux/common/QtTimers.h"
#include "platform/linux/common/SettingsDialog.h"
#include "platform/linux/common/ShellApplication.h"
#include "platform/linux/common/SystemClock.h"
#include "platform/linux/common/XdgAutostart.h"

namespace vorneka::linuxshell {

class PortalShortcuts;
class PortalScreenshot;

class WaylandProgramShell {
 public:
  WaylandProgramShell(WaylandConnection& connection, const std::u16string& exeFolder, const std::u16string& exeName);
  ~WaylandProgramShell();
  WaylandProgramShell(const WaylandProgramShell&) = delete;
  WaylandProgramShell& operator=(const WaylandProgramShell&) = delete;

  // As on X11: the overlay form, the two dialogs' forms, then the tray icon;
  // then, where the desktop's portal offers GlobalShortcuts, the capture hot
  // key bound through it (again whenever the settings change it).
  void CreateForms();

  TForm_Background& Background() { return form_; }
  WaylandOverlay& Overlay() { return overlay_; }
  WaylandScreenGrab& Screen() { return screen_; }
  x11::QtTimers& Timers() { return timers_; }
  const x11::ErrorBox& Errors() const { return errors_; }

 private:
  x11::ErrorBox errors_;
  WaylandConnection& connection_;
  WaylandScreenGrab screen_;
  WaylandHotKeys hotKeys_;
  WaylandOverlay overlay_;
  x11::QtTimers timers_;
  x11::ShellApplication application_;
  SettingsPlace place_;
  x11::PlacedSettingsFile settingsFile_;
  WaylandClipboard clipboard_;
  x11::SystemClock clock_;
  CaptureOutput capture_;
  x11::QtTextRenderer text_;
  TForm_Background form_;
  std::u16string exePath_;
  x11::XdgAutostart autostart_;
  x11::QtFolderBrowser folderBrowser_;
  x11::QtAddressOpener addressOpener_;
  x11::SettingsDialog settingsDialog_;
  x11::AboutDialog aboutDialog_;
  std::unique_ptr<TForm_SettingsProgram> settingsForm_;
  std::unique_ptr<TForm_About> aboutForm_;
  std::unique_ptr<PortalShortcuts> shortcuts_;
  std::unique_ptr<PortalScreenshot> screenshot_;
  Image frozen_;
  bool shortcutsOffered_ = false;

  void BindCaptureShortcut();
  bool TakeFrozenPicture(std::u16string& why);
};

}  // namespace vorneka::linuxshell
