// A dialog's own window as its form sees it: the form only ever closes it,
// which hides it (dialogs are never destroyed while the program runs).
// Showing belongs to the shell, which calls the form's FormShow when the
// window turns visible from hidden.
#pragma once

namespace vorneka {

class IDialogWindow {
 public:
  virtual ~IDialogWindow() = default;

  // Hides the window; the form and its controls keep their state.
  virtual void Close() = 0;
};

}  // namespace vorneka
