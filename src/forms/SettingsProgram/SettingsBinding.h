// The binding between the settings dialog's widgets and its form's values,
// the same in both shells: before each of the form's handlers every
// widget's state (check, text, caret, tab page) is copied into the form's
// control of the same layout name, and after it, also when it fails, the
// form's values go back to the widgets. Going back, only what differs is
// set: a text left as it was keeps the user's caret and undo, a page left
// as it was keeps the focus.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "forms/SettingsProgram/TForm_SettingsProgram.h"

namespace vorneka {

// The dialog's widgets as a shell has them, by the layout's names.
class IDialogWidgets {
 public:
  virtual ~IDialogWidgets() = default;

  // Whether the widget is there (a shell may build its window late).
  virtual bool Has(std::string_view name) const = 0;
  virtual bool Checked(std::string_view name) const = 0;
  virtual void SetChecked(std::string_view name, bool checked) = 0;
  virtual std::u16string Text(std::string_view name) const = 0;
  virtual void SetText(std::string_view name, const std::u16string& text) = 0;
  // The caret's position in an edit field; setting it leaves no selection.
  virtual int Caret(std::string_view name) const = 0;
  virtual void SetCaret(std::string_view name, int position) = 0;
  // The tab page shown (the page control's name is Has'd like the others).
  virtual int Page() const = 0;
  virtual void SetPage(int index) = 0;
  // Once every value is back on the widgets (the shell's own tidying: radio
  // groups, tab stops).
  virtual void Settled() {}
};

// The widgets' states into the form's controls.
void WidgetsToForm(IDialogWidgets& widgets, TForm_SettingsProgram& form);
// The form's values back onto the widgets, only where they differ.
void FormToWidgets(TForm_SettingsProgram& form, IDialogWidgets& widgets);

// handler between the two copies; the second also when handler throws.
void RunBound(IDialogWidgets& widgets, TForm_SettingsProgram& form,
              const std::function<void(TForm_SettingsProgram&)>& handler);

}  // namespace vorneka
