// The settings dialog on Linux: its window built from the layout, bound to
// TForm_SettingsProgram through the binding both shells share
// (SettingsBinding.h), so the form's behaviour is the same as on Windows;
// every handler runs through IFormEvents.
#pragma once

#include <functional>

#include "forms/SettingsProgram/TForm_SettingsProgram.h"
#include "platform/linux/common/DialogShell.h"
#include "platform/linux/common/FormEvents.h"
#include "ports/IDialogWindow.h"

namespace vorneka::linuxshell {

class SettingsDialog final : public IDialogWindow {
 public:
  // letterForKey: the Latin letter of a key code, for the hot-key field.
  // events: where the form's handlers run.
  SettingsDialog(IFormEvents& events, std::function<int(unsigned keycode)> letterForKey);

  // Binds the dialog to the form's handlers; the form exists after this
  // object (it closes the window through it).
  void Attach(TForm_SettingsProgram& form);

  // "Настройки": FormShow and centring when hidden, only raised when open.
  // The first showing builds the window.
  void Show();
  void Close() override;

  DialogShell& Shell() { return shell_; }

 private:
  void Wire();  // the built widgets' signals to the form's handlers
  void Run(const std::function<void(TForm_SettingsProgram&)>& handler);

  IFormEvents& events_;
  DialogShell shell_;
  TForm_SettingsProgram* form_ = nullptr;
};

}  // namespace vorneka::linuxshell
