// The program's three forms, made in the program's order, the same in both
// shells: the overlay's form (the main form, hidden) has its FormCreate run
// (it reads the settings and registers the capture hot key); then the
// settings dialog's form is made, bound to the overlay's form; then the
// About dialog's form, with its FormCreate. A shell makes the overlay's form
// itself (its windows and back ends hold it from their start) and does its
// own part at each step through IFormSteps.
#pragma once

#include <functional>
#include <memory>

#include "core/Settings.h"
#include "forms/About/TForm_About.h"
#include "forms/Background/TForm_Background.h"
#include "forms/SettingsProgram/TForm_SettingsProgram.h"

namespace vorneka {

class IFormSteps {
 public:
  virtual ~IFormSteps() = default;

  // Runs a form's handler inside the shell's error guard: an error is shown
  // and the next step comes all the same.
  virtual void Guarded(const std::function<void()>& handler) = 0;
  // The overlay's FormCreate has run (or failed).
  virtual void BackgroundCreated() = 0;
  // What the settings dialog's form works with; its window is made by now.
  virtual SettingsProgramServices SettingsServices() = 0;
  // The settings dialog's form is made: its window binds to it.
  virtual void SettingsMade(TForm_SettingsProgram& form) = 0;
  // What opens the About dialog's link; its window is made by now.
  virtual IAddressOpener& AboutOpener() = 0;
  // The About dialog's form is made and created: its window binds to it.
  virtual void AboutMade(TForm_About& form) = 0;
  // All three are there: the tray icon and its menu may reach them.
  virtual void FormsMade() = 0;
};

class ProgramForms {
 public:
  // Makes the two dialogs' forms around the overlay's, in the order above.
  ProgramForms(TSettings& settings, TForm_Background& background, IFormSteps& steps);
  ProgramForms(const ProgramForms&) = delete;
  ProgramForms& operator=(const ProgramForms&) = delete;

  TForm_SettingsProgram& SettingsForm() { return *settings_; }
  TForm_About& AboutForm() { return *about_; }

 private:
  std::unique_ptr<TForm_SettingsProgram> settings_;
  std::unique_ptr<TForm_About> about_;
};

}  // namespace vorneka
