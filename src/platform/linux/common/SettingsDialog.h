// The settings dialog on Linux: its window built from the layout, bound to
// TForm_SettingsProgram through the binding both shells share
// (SettingsBinding.h), so the form's behaviour is the same as on Windows;
// every handler runs through IFormEvents.
#pragma once

#include <QButtonGroup>

#include <functional>
#include <vector>

#include "forms/SettingsProgram/SettingsBinding.h"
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

  // The built widgets, for the binding.
  class Widgets final : public IDialogWidgets {
   public:
    explicit Widgets(DialogShell& shell) : shell_(shell) {}
    bool Has(std::string_view name) const override;
    bool Checked(std::string_view name) const override;
    void SetChecked(std::string_view name, bool checked) override;
    std::u16string Text(std::string_view name) const override;
    void SetText(std::string_view name, const std::u16string& text) override;
    int Caret(std::string_view name) const override;
    void SetCaret(std::string_view name, int position) override;
    int Page() const override;
    void SetPage(int index) override;
    void Settled() override;

   private:
    DialogShell& shell_;
    // Radio groups let go of exclusivity while their buttons are set one by
    // one, so the form's values arrive as they are; restored once settled.
    std::vector<QButtonGroup*> loosened_;
  };

  IFormEvents& events_;
  DialogShell shell_;
  Widgets widgets_{shell_};
  TForm_SettingsProgram* form_ = nullptr;
};

}  // namespace vorneka::linuxshell
