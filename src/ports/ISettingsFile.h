// The settings file as the overlay form uses it: read once while it is
// created, written once when it closes. The shell implements it with
// ReadSettingsFromFile / WriteSettingsToFile and its own file location.
#pragma once

#include <string>

namespace vorneka {

struct TSettings;

class ISettingsFile {
 public:
  virtual ~ISettingsFile() = default;

  // Fills every field; a missing or unreadable file gives the defaults.
  // Returns a message for the user when the file is refused (too large):
  // the fields then hold the defaults and the file must not be written
  // over; empty otherwise.
  virtual std::u16string Read(TSettings& settings) = 0;

  // Throws vorneka::Error ("Unable to write to " + path) when the file
  // cannot be written; the file then keeps its old content.
  virtual void Write(const TSettings& settings) = 0;
};

}  // namespace vorneka
