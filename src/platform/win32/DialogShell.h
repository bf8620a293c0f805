// A dialog's window while the dialog itself is still to be built: a fixed
// frame with a caption and a close box, owned by the main form's window,
// hidden when closed (never destroyed), centred on the work area each time
// it is shown from hidden, only raised when shown again while visible.
#pragma once

#include "platform/win32/Window.h"

namespace vorneka::win32 {

class DialogShell final : public Window {
 public:
  DialogShell(const ErrorBox& errors, const std::u16string& caption, int clientWidth, int clientHeight, HWND owner);

  void Show();

 private:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace vorneka::win32
