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
#include "forms/App/ProgramForms.h"
#include "forms/Background/TForm_Background.h"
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

class SharedShell final : private IFormSteps {
 public:
  // exeFolder is the executable's (Settings.ini beside it for a portable
  // copy, see UserFolders.h); exeName gives the application title;
  // letterForKey is the display's Latin letter of a key code, for the
  // settings dialog's hot-key field; timerLead is the timers' lead (see
  // QtTimers), where the back end measures one. background: the overlay's
  // form, which the program shell makes after this object; events reach it
  // only once the forms are made. displayTray: the display's own kind of
  // tray (see ShellApplication), null for none; it outlives this object.
  SharedShell(const std::u16string& exeFolder, const std::u16string& exeName,
              std::function<int(unsigned keycode)> letterForKey, std::function<qint64()> timerLead,
              TForm_Background& background, IDisplayTray* displayTray);
  ~SharedShell() override;
  SharedShell(const SharedShell&) = delete;
  SharedShell& operator=(const SharedShell&) = delete;

  // The forms made in the program's order (ProgramForms), the dialogs bound
  // to theirs, then the tray icon shown.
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
  // IFormSteps
  void Guarded(const std::function<void()>& handler) override { events.Handle(handler); }
  void BackgroundCreated() override {}
  SettingsProgramServices SettingsServices() override;
  void SettingsMade(TForm_SettingsProgram& form) override { settingsDialog.Attach(form); }
  IAddressOpener& AboutOpener() override { return addressOpener_; }
  void AboutMade(TForm_About& form) override { aboutDialog.Attach(form); }
  void FormsMade() override { application.ShowTrayIcon(); }

  std::u16string exePath_;
  XdgAutostart autostart_;
  QtFolderBrowser folderBrowser_;
  QtAddressOpener addressOpener_;
  std::unique_ptr<ProgramForms> forms_;
};

}  // namespace vorneka::linuxshell
