// The settings dialog's window: the controls built from
// SettingsProgramLayout(), bound to TForm_SettingsProgram through the
// binding both shells share (SettingsBinding.h); FormShow runs at every
// showing from hidden.
// The hot-key field is subclassed so its key-down and key-press go through
// the form's key filter.
#pragma once

#include <memory>

#include "ports/IDialogWindow.h"
#include "platform/win32/DialogShell.h"
#include "platform/win32/LayoutWindows.h"

namespace vorneka {
class TForm_SettingsProgram;
}

namespace vorneka::win32 {

class SettingsDialog final : public DialogShell, public IDialogWindow {
 public:
  SettingsDialog(const ErrorBox& errors, HWND owner);
  ~SettingsDialog() override;

  // The form whose handlers the dialog runs.
  void Attach(TForm_SettingsProgram& form);

  // IDialogWindow: hides.
  void Close() override;

 private:
  void OnShowFromHidden() override;
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  static LRESULT CALLBACK HotKeyEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR self);
  LRESULT OnHotKeyEdit(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  // Runs handler bound to the widgets (RunBound).
  template <class Handler>
  void Run(Handler handler);

  class Widgets;  // the controls, for the binding

  TForm_SettingsProgram* form_ = nullptr;
  bool sysLetter_ = false;  // an Alt+letter was taken: its WM_SYSCHAR is swallowed
};

}  // namespace vorneka::win32
