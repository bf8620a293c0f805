// How a failed handler reaches the user: an error box with an OK button and
// the error icon, captioned with the application title. The program then runs
// on; nothing else is done about the error.
#pragma once

#include <exception>
#include <string>

namespace vorneka::win32 {

class ErrorBox {
 public:
  explicit ErrorBox(std::u16string title) : title_(std::move(title)) {}

  void Show(const std::u16string& text) const;
  // The text of the exception in flight: a vorneka::Error's own text, or the
  // description of any other standard exception.
  void ShowCurrentException() const;

  const std::u16string& Title() const { return title_; }

 private:
  std::u16string title_;
};

}  // namespace vorneka::win32
