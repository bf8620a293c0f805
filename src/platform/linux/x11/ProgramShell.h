// The running program's parts on Linux, wired together: every service the
// forms use (X11 for the overlay, key grabs and screen reads; Qt for the
// tray, timers, clipboard, text and message boxes) and the forms
// themselves. main() makes one after the single-instance check; the
// benchmarks make one on a virtual display.
#pragma once

#include <memory>
#include <string>

#include "core/SettingsPlace.h"
#include "forms/Background/CaptureOutput.h"
#include "forms/Background/TForm_Background.h"
#include "forms/About/TForm_About.h"
#include "forms/SettingsProgram/TForm_SettingsProgram.h"
#include "platform/linux/common/AboutDialog.h"
#include "platform/linux/common/ErrorBox.h"
#include "platform/linux/common/PlacedSettingsFile.h"
#include "platform/linux/common/QtAddressOpener.h"
#include "platform/linux/common/QtClipboard.h"
#include "platform/linux/common/QtFolderBrowser.h"
#include "platform/linux/common/QtTextRenderer.h"
#include "platform/linux/common/QtTimers.h"
#include "platform/linux/common/SettingsDialog.h"
#include "platform/linux/common/ShellApplication.h"
#include "platform/linux/common/SystemClock.h"
#include "platform/linux/x11/X11HotKeys.h"
#include "platform/linux/x11/X11Input.h"
#include "platform/linux/x11/X11Overlay.h"
#include "platform/linux/x11/X11Screen.h"
#include "platform/linux/x11/X11ScreenGrab.h"
#include "platform/linux/x11/XDisplay.h"
#include "platform/linux/x11/XScreenReader.h"
#include "platform/linux/common/XdgAutostart.h"

namespace vorneka::x11 {

class ProgramShell {
 public:
  // exeFolder is the executable's (Settings.ini beside it for a portable
  // copy, see UserFolders.h); exeName gives the application title.
  ProgramShell(XDisplay& display, const std::u16string& exeFolder, const std::u16string& exeName);
  ProgramShell(const ProgramShell&) = delete;
  ProgramShell& operator=(const ProgramShell&) = delete;

  // The forms' creation, in the program's order: the overlay form (which
  // reads the settings and registers the capture hot key), the settings
  // dialog's form, the About dialog's, then the tray icon.
  void CreateForms();

  TForm_Background& Background() { return form_; }
  SettingsDialog& SettingsWindow() { return settingsDialog_; }
  AboutDialog& AboutWindow() { return aboutDialog_; }
  X11Overlay& Overlay() { return window_; }
  QtTimers& Timers() { return timers_; }
  const ErrorBox& Errors() const { return errors_; }

 private:
  ErrorBox errors_;
  XScreenReader screenReader_;
  X11Screen screen_;
  X11Overlay window_;
  X11HotKeys hotKeys_;
  X11Input input_;
  QtTimers timers_;
  ShellApplication application_;
  SettingsPlace place_;
  PlacedSettingsFile settingsFile_;
  X11ScreenGrab screenGrab_;
  QtClipboard clipboard_;
  SystemClock clock_;
  CaptureOutput capture_;
  QtTextRenderer text_;
  TForm_Background form_;
  std::u16string exePath_;
  XdgAutostart autostart_;
  QtFolderBrowser folderBrowser_;
  QtAddressOpener addressOpener_;
  SettingsDialog settingsDialog_;
  AboutDialog aboutDialog_;
  std::unique_ptr<TForm_SettingsProgram> settingsForm_;
  std::unique_ptr<TForm_About> aboutForm_;
};

}  // namespace vorneka::x11
