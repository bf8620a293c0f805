// How a failed handler reaches the user on Linux: a message box with an OK
// button and the critical icon, captioned with the application title. Every
// handler the shell calls on an event runs through Run, so an error ends
// that handler only and the program runs on.
#pragma once

#include <functional>
#include <string>

namespace vorneka::linuxshell {

class ErrorBox {
 public:
  explicit ErrorBox(std::u16string title) : title_(std::move(title)) {}

  void Show(const std::u16string& text) const;

  // Runs handler; a vorneka::Error it throws is shown with its own text, any
  // other standard exception with its description.
  void Run(const std::function<void()>& handler) const;

  const std::u16string& Title() const { return title_; }

 private:
  std::u16string title_;
};

}  // namespace vorneka::linuxshell
