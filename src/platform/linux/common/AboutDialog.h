// The About dialog on Linux: its window built from the layout, with the
// home page's link bound to TForm_About (mouse move, leave and click run
// the form's handlers through IFormEvents; the link then shows the
// look the form gives it). The bold captions end at one x, as the layout
// draws them in Tahoma, whatever font stands in.
#pragma once

#include <optional>

#include "forms/About/TForm_About.h"
#include "platform/linux/common/DialogShell.h"
#include "platform/linux/common/FormEvents.h"

namespace vorneka::linuxshell {

class AboutDialog {
 public:
  // events: where the form's handlers run.
  explicit AboutDialog(IFormEvents& events);

  // Binds the dialog to the form (created by now).
  void Attach(TForm_About& form);

  // "О программе": centred when hidden, only raised when open. The first
  // showing builds the window, its link in the form's look.
  void Show();

  DialogShell& Shell() { return shell_; }

 private:
  void Wire();  // the built link's mouse to the form, and its look
  void Run(void (TForm_About::*handler)());
  void ShowLinkLook();

  IFormEvents& events_;
  DialogShell shell_;
  TForm_About* form_ = nullptr;
  std::optional<LinkLook> shown_;  // the link's look on screen: a move that keeps it restyles nothing
};

}  // namespace vorneka::linuxshell
