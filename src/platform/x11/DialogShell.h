// A dialog window that exists from start-up to exit and is only shown and
// hidden, never destroyed: the settings and About dialogs live in these.
// Showing brings an open dialog to the front without resetting it.
#pragma once

#include <memory>
#include <string>

class QWidget;

namespace vorneka::x11 {

class DialogShell {
 public:
  // A fixed-size window with the given client size, centred on the primary
  // screen's work area at each showing.
  DialogShell(const std::u16string& caption, int width, int height);
  ~DialogShell();
  DialogShell(const DialogShell&) = delete;
  DialogShell& operator=(const DialogShell&) = delete;

  void Show();
  QWidget& Widget() { return *widget_; }

 private:
  std::unique_ptr<QWidget> widget_;
};

}  // namespace vorneka::x11
