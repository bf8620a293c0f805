// The frame both dialogs share: a dialog-class window (the dialog manager
// gives it the default button, Tab through its controls and focus kept
// across activation) with a fixed border and only the close box, owned by
// the main form's window, sized for its DPI. It is never destroyed while
// the program runs: closing hides it. Shown from hidden it is centred on the
// work area first; shown while visible it is only brought to the front.
// Esc does nothing.
#pragma once

#include "platform/win32/Window.h"

namespace vorneka::win32 {

class DialogShell : public Window {
 public:
  void Show();
  void Hide();

  // Tab, Enter, Esc and the arrow keys for this dialog's controls (the
  // message loop calls it for every message); true when it took msg.
  bool PreTranslate(MSG& msg);

 protected:
  // clientWidth x clientHeight at 96 dpi, scaled by the window's DPI.
  DialogShell(const ErrorBox& errors, const std::u16string& caption, int clientWidth, int clientHeight, HWND owner);

  // Runs when the window turns visible from hidden, before it appears.
  virtual void OnShowFromHidden() {}

  // Sizes the frame for the client size at dpi.
  void SizeFor(int dpi);

  // WM_CLOSE hides; Esc's IDCANCEL is ignored; the rest goes to the dialog
  // manager.
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  int clientWidth_;
  int clientHeight_;
};

}  // namespace vorneka::win32
