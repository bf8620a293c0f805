// The settings file as the overlay form uses it: read once while it is
// created, written once when it closes. The shell implements it with
// ReadSettingsFromFile / WriteSettingsToFile and its own file location.
#pragma once

namespace vorneka {

struct TSettings;

class ISettingsFile {
 public:
  virtual ~ISettingsFile() = default;

  // Fills every field; a missing or unreadable file gives the defaults.
  virtual void Read(TSettings& settings) = 0;

  // Throws vorneka::Error ("Unable to write to " + path) when the file
  // cannot be written; the file then keeps its old content.
  virtual void Write(const TSettings& settings) = 0;
};

}  // namespace vorneka
