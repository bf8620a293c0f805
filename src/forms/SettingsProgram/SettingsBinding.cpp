// See SettingsBinding.h.
#include "forms/SettingsProgram/SettingsBinding.h"

#include "forms/SettingsProgram/SettingsProgramLayout.h"

namespace vorneka {

namespace {
// Not a check box or an edit, so the loops below pass it by; the tab page is copied on its own
// under this name, which must match the layout's page control row.
constexpr std::string_view kPages = "PageControl1";
}  // namespace

void WidgetsToForm(IDialogWidgets& widgets, TForm_SettingsProgram& form) {
  // Names the form maps to neither a checked value nor an edit (labels, buttons, images, tab
  // sheets, group boxes) fall through both branches untouched.
  for (const layout::Component& c : SettingsProgramLayout().components) {
    if (!widgets.Has(c.name)) continue;
    if (bool* checked = form.CheckedNamed(c.name)) {
      *checked = widgets.Checked(c.name);
    } else if (TEdit* edit = form.EditNamed(c.name)) {
      edit->Text = widgets.Text(c.name);
      edit->SelStart = widgets.Caret(c.name);
    }
  }
  if (widgets.Has(kPages)) form.PageControl1.ActivePageIndex = widgets.Page();
}

void FormToWidgets(TForm_SettingsProgram& form, IDialogWidgets& widgets) {
  for (const layout::Component& c : SettingsProgramLayout().components) {
    if (!widgets.Has(c.name)) continue;
    if (const bool* checked = form.CheckedNamed(c.name)) {
      if (widgets.Checked(c.name) != *checked) widgets.SetChecked(c.name, *checked);
    } else if (const TEdit* edit = form.EditNamed(c.name)) {
      if (widgets.Text(c.name) != edit->Text) widgets.SetText(c.name, edit->Text);
      // The caret is set even when the text stayed, so a handler that only moves it, as the
      // hot-key field's key-down does, is seen.
      widgets.SetCaret(c.name, edit->SelStart);
    }
  }
  if (widgets.Has(kPages) && widgets.Page() != form.PageControl1.ActivePageIndex)
    widgets.SetPage(form.PageControl1.ActivePageIndex);
  widgets.Settled();
}

void RunBound(IDialogWidgets& widgets, TForm_SettingsProgram& form,
              const std::function<void(TForm_SettingsProgram&)>& handler) {
  // Copied in before the guard exists, so a failure here sends nothing back to the widgets.
  WidgetsToForm(widgets, form);
  // The widgets show what the handler left, also when it failed (OK
  // stopping at the start-with-system entry keeps its changes).
  struct Back {
    IDialogWidgets& widgets;
    TForm_SettingsProgram& form;
    ~Back() { FormToWidgets(form, widgets); }
  } back{widgets, form};
  handler(form);
}

}  // namespace vorneka
