// The error that ends a handler. The form code throws it where the program
// cannot go on (a settings file that cannot be written, a picture file that
// cannot be created); the platform shell's event dispatch catches it and
// shows its text in an error box captioned with the application title, and
// the program runs on.
#pragma once

#include <stdexcept>
#include <string>

namespace vorneka {

class Error : public std::runtime_error {
 public:
  explicit Error(std::u16string text) : std::runtime_error("vorneka::Error"), text_(std::move(text)) {}
  const std::u16string& Text() const { return text_; }

 private:
  std::u16string text_;
};

}  // namespace vorneka
