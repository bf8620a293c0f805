// What the X11 and the Wayland program shells hold alike: the Qt services
// the forms use (message boxes, timers, tray, text, clock), the settings'
// place and file, the two dialogs with their forms, and the order in which
// the forms are made. Each program shell adds its display back end (overlay,
// screen reads, hot keys, clipboard) and the overlay's form.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/SettingsPlace.h"
#include "forms/About/TForm_About.h"
#include "forms/Background/TForm_Background.h"
#include "forms/SettingsProgram/TForm_SettingsProgram.h"
#include "platform/linux/common/AboutDialog.h"
#include "platform/linux/common/ErrorBox.h"
#include "platform/linux/common/FormEvents.h"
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

class SharedShell {
 public:
  // exeFolder is the executable's (Settings.ini beside it for a portable
  // copy, see UserFolders.h); exeName gives the application title;
  // letterForKey is the display's Latin letter of a key code, for the
  // settings dialog's hot-key field; timerLead is the timers' lead (see
  // QtTimers), where the back end measures one. background: the overlay's
  // form, which the program shell makes after this object; events reach it
  // only once the forms are made. trayKind: where the tray icon can show.
  SharedShell(const std::u16string& exeFolder, const std::u16string& exeName,
              std::function<int(unsigned keycode)> letterForKey, std::function<qint64()> timerLead,
              TForm_Background& background, TrayKind trayKind);
  SharedShell(const SharedShell&) = delete;
  SharedShell& operator=(const SharedShell&) = delete;

  // The forms' creation, in the program's order: the overlay form's
  // FormCreate (which reads the settings and registers the capture hot key),
  // the settings dialog's form, the About dialog's, then the tray icon.
  void CreateForms(TForm_Background& background);

  ErrorBox errors;
  FormEvents events;  // the one way from every event to the forms
  QtTimers timers;
  ShellApplication application;
  SettingsPlace place;
  PlacedSettingsFile settingsFile;
  SystemClock clock;
  QtTextRenderer text;
  SettingsDialog settingsDialog;
  AboutDialog aboutDialog;

 private:
  std::u16string exePath_;
  XdgAutostart autostart_;
  QtFolderBrowser folderBrowser_;
  QtAddressOpener addressOpener_;
  std::unique_ptr<TForm_SettingsProgram> settingsForm_;
  std::unique_ptr<TForm_About> aboutForm_;
};

}  // namespace vorneka::linuxshell
