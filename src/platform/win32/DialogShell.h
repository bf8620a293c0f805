// The frame both dialogs share: a dialog-class window (the dialog manager
// gives it the default button, Tab through its controls and focus kept
// across activation) with a fixed border and only the close box, owned by
// the application's window (never the top-most overlay), sized for its DPI. It is never destroyed while
// the program runs: closing hides it. Shown from hidden it is centred on the
// work area first; shown while visible it is only brought to the front.
// Esc does nothing. The keyboard focus is kept on a visible control at
// every activation and page switch.
#pragma once

#include <memory>

#include "forms/Layout/DialogLayout.h"
#include "platform/win32/Window.h"

namespace vorneka::win32 {

class LayoutWindows;

class DialogShell : public Window {
 public:
  void Show();
  void Hide();

  // Tab, Enter, Esc and the arrow keys for this dialog's controls (the
  // message loop calls it for every message); true when it took msg.
  bool PreTranslate(MSG& msg);

 protected:
  // A window for form's layout: its caption and client size (at 96 dpi,
  // scaled by the window's DPI), and its controls built from the table.
  DialogShell(const ErrorBox& errors, const layout::Form& form, HWND owner);
  ~DialogShell() override;

  // The controls built from the layout; null while they are destroyed, so
  // the messages their destruction sends find nothing half-gone.
  LayoutWindows* Controls() { return controls_.get(); }
  // Destroys the controls (a derived dialog first undoes what it did to them).
  void DestroyControls();

  // Runs when the window turns visible from hidden, before it appears.
  virtual void OnShowFromHidden() {}
  // Runs after the system's colours changed, before the dialog repaints.
  virtual void OnSystemColoursChanged() {}

  // Sizes the frame for the client size at dpi.
  void SizeFor(int dpi);

  // When the keyboard focus is on a control that cannot be seen (one on a
  // hidden tab sheet, where the dialog manager gives it back at
  // activation), moves it to the first visible tab stop through the dialog
  // manager (WM_NEXTDLGCTL), which also moves the default button.
  void KeepFocusVisible();

  // WM_CLOSE hides; Esc's IDCANCEL is ignored; the controls' drawing,
  // colours and relayout at a new DPI; the rest goes to the dialog manager.
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  int clientWidth_;
  int clientHeight_;
  std::unique_ptr<LayoutWindows> controls_;
};

}  // namespace vorneka::win32
