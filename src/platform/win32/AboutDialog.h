// The About dialog's window: the labels and pictures built from
// AboutLayout(), bound to TForm_About. The home-page link takes the mouse:
// moves over it and leaving it (TrackMouseEvent) run the form's handlers,
// whose look (colour, underline, cursor) the window then shows; a click
// opens the address. No buttons: Enter and Esc do nothing.
#pragma once

#include <memory>

#include "platform/win32/DialogShell.h"
#include "platform/win32/LayoutWindows.h"

namespace vorneka {
class TForm_About;
}

namespace vorneka::win32 {

class AboutDialog final : public DialogShell {
 public:
  AboutDialog(const ErrorBox& errors, HWND owner);
  ~AboutDialog() override;

  // The form whose handlers the dialog runs (created by now); the link
  // takes the look it has.
  void Attach(TForm_About& form);

 private:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnSystemColoursChanged() override;
  static LRESULT CALLBACK LinkProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                   DWORD_PTR self);
  LRESULT OnLink(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // Runs handler, then shows the link's look as the form leaves it.
  template <class Handler>
  void Run(Handler handler);

  TForm_About* form_ = nullptr;
  bool tracking_ = false;
  bool pressed_ = false;
};

}  // namespace vorneka::win32
