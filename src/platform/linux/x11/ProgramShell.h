// The running program's parts on X11, wired together: the X11 back end (the
// overlay, key grabs, screen reads), the Qt parts both back ends share
// (SharedShell), the clipboard, and the forms. main() makes one after the
// single-instance check; the benchmarks make one on a virtual display.
#pragma once

#include <string>

#include "forms/Background/CaptureOutput.h"
#include "forms/Background/TForm_Background.h"
#include "platform/linux/common/FormEvents.h"
#include "platform/linux/common/QtClipboard.h"
#include "platform/linux/common/SharedShell.h"
#include "platform/linux/x11/X11HotKeys.h"
#include "platform/linux/x11/X11Input.h"
#include "platform/linux/x11/X11Overlay.h"
#include "platform/linux/x11/X11Screen.h"
#include "platform/linux/x11/X11ScreenGrab.h"
#include "platform/linux/x11/XDisplay.h"
#include "platform/linux/x11/XEmbedTray.h"
#include "platform/linux/x11/XRootReader.h"

namespace vorneka::x11 {

class ProgramShell {
 public:
  // exeFolder is the executable's (Settings.ini beside it for a portable
  // copy, see UserFolders.h); exeName gives the application title.
  ProgramShell(XDisplay& display, const std::u16string& exeFolder, const std::u16string& exeName);
  ProgramShell(const ProgramShell&) = delete;
  ProgramShell& operator=(const ProgramShell&) = delete;

  // See SharedShell::CreateForms.
  void CreateForms() { shared_.CreateForms(form_); }

  TForm_Background& Background() { return form_; }
  linuxshell::SettingsDialog& SettingsWindow() { return shared_.settingsDialog; }
  linuxshell::AboutDialog& AboutWindow() { return shared_.aboutDialog; }
  X11Overlay& Overlay() { return window_; }
  linuxshell::QtTimers& Timers() { return shared_.timers; }
  linuxshell::IFormEvents& Events() { return shared_.events; }

 private:
  XEmbedTray xembedTray_;  // before shared_, which holds it until its end
  linuxshell::SharedShell shared_;
  XRootReader rootReader_;
  X11Screen screen_;
  X11Overlay window_;
  X11HotKeys hotKeys_;
  X11Input input_;
  X11ScreenGrab screenGrab_;
  linuxshell::QtClipboard clipboard_;
  CaptureOutput capture_;
  TForm_Background form_;
};

}  // namespace vorneka::x11
